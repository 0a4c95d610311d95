#include "shell/Dialogs.h"

#include "shell/Alert_frm.h"
#include "shell/Confirm_frm.h"
#include "shell/Progress_frm.h"
#include "shell/Request_frm.h"
#include "shell/gyakuConfirm_frm.h"

#include <memory>

namespace kavro {

namespace {

class FormDialogs final : public DialogProvider {
public:
    void alert(const QString& msg) override { Alert_frm::Run(msg); }
    bool confirm(const QString& msg, const QString& opt1, const QString& opt2) override
    {
        return Confirm_frm::Ask(msg, opt1, opt2);
    }
    bool gyakuConfirm(const QString& msg, const QString& opt1, const QString& opt2) override
    {
        return gyakuConfirm_frm::Ask(msg, opt1, opt2);
    }
    QString request(const QString& prompt, const QString& defaultAnswer, bool password) override
    {
        return Request_frm::Instance().Ask(prompt, defaultAnswer, password);
    }
    void progress(const QString& msg, int permille) override
    {
        if (!progress_) progress_ = std::make_unique<Progress_frm>();
        progress_->Show(msg, permille);
    }
    void progressEnd() override { progress_.reset(); }

private:
    std::unique_ptr<Progress_frm> progress_;
};

FormDialogs& formDialogs()
{
    static FormDialogs forms;
    return forms;
}

// nullptr: the forms.
DialogProvider* current = nullptr;

}  // namespace

DialogProvider& Dialogs()
{
    return current ? *current : formDialogs();
}

DialogProvider* SetDialogProvider(DialogProvider* p)
{
    DialogProvider* old = current;
    current = p;
    return old;
}

}  // namespace kavro
