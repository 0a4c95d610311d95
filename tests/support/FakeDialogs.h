#pragma once
// A scripted stand-in for the dialogs, for tests of screen rules: it records
// every call and answers from a queue, so no window opens.
//
//   kavro::test::FakeDialogs dialogs;
//   kavro::test::ScopedDialogProvider use(dialogs);
//   dialogs.answer(true);                   // the next Confirm / GyakuConfirm
//   dialogs.answer(QStringLiteral("c:\\B")); // the next Request
//   ... run the rule ...
//   EXPECT_EQ(dialogs.calls.size(), 2u);
//   EXPECT_EQ(dialogs.alerts(), QStringList{"..."});
//   EXPECT_TRUE(dialogs.allAnswered());
#include "shell/Dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <utility>
#include <variant>
#include <vector>

namespace kavro::test {

struct DialogCall {
    enum Kind { Alert, Confirm, GyakuConfirm, Request };
    Kind kind;
    QString msg;            // the message, question or prompt
    QString opt1, opt2;     // the options of a question
    QString defaultAnswer;  // the default of a prompt
    bool password = false;  // a password prompt
};

class FakeDialogs : public DialogProvider {
public:
    // Everything asked, in order.
    std::vector<DialogCall> calls;
    // Questions and prompts that found no fitting answer in the queue: a
    // question without a queued bool, a prompt without a queued text. They
    // were answered as if the user had closed the window.
    std::vector<DialogCall> unanswered;

    // Queues the answer of the next question (true: the first option).
    void answer(bool firstOption) { answers_.emplace_back(firstOption); }
    // Queues the answer of the next prompt.
    void answer(const QString& text) { answers_.emplace_back(text); }
    void answer(const char* text) { answer(QString::fromUtf8(text)); }

    // Every queued answer was used and every question found one.
    bool allAnswered() const { return answers_.empty() && unanswered.empty(); }
    std::size_t pendingAnswers() const { return answers_.size(); }

    // The messages of the Alert calls, in order.
    QStringList alerts() const { return texts(DialogCall::Alert); }
    // The questions of Confirm and GyakuConfirm, in order.
    QStringList questions() const
    {
        QStringList out;
        for (const DialogCall& c : calls)
            if (c.kind == DialogCall::Confirm || c.kind == DialogCall::GyakuConfirm) out << c.msg;
        return out;
    }
    QStringList prompts() const { return texts(DialogCall::Request); }

    void clear()
    {
        progressShown.clear();
        progressEnds = 0;
        calls.clear();
        unanswered.clear();
        answers_.clear();
    }

    // The progress window: each (message, permille) shown, and how often it was ended.
    std::vector<std::pair<QString, int>> progressShown;
    int progressEnds = 0;
    void progress(const QString& msg, int permille) override { progressShown.emplace_back(msg, permille); }
    void progressEnd() override { ++progressEnds; }

    void alert(const QString& msg) override { calls.push_back({DialogCall::Alert, msg, {}, {}, {}, false}); }
    bool confirm(const QString& msg, const QString& opt1, const QString& opt2) override
    {
        return question({DialogCall::Confirm, msg, opt1, opt2, {}, false}, false);
    }
    bool gyakuConfirm(const QString& msg, const QString& opt1, const QString& opt2) override
    {
        return question({DialogCall::GyakuConfirm, msg, opt1, opt2, {}, false}, true);
    }
    QString request(const QString& prompt, const QString& defaultAnswer, bool password) override
    {
        DialogCall call{DialogCall::Request, prompt, {}, {}, defaultAnswer, password};
        calls.push_back(call);
        if (!answers_.empty() && std::holds_alternative<QString>(answers_.front())) {
            QString text = std::get<QString>(answers_.front());
            answers_.pop_front();
            return text;
        }
        unanswered.push_back(call);
        return QString();  // closed
    }

private:
    // ifClosed: what closing the window answers on that form.
    bool question(const DialogCall& call, bool ifClosed)
    {
        calls.push_back(call);
        if (!answers_.empty() && std::holds_alternative<bool>(answers_.front())) {
            bool first = std::get<bool>(answers_.front());
            answers_.pop_front();
            return first;
        }
        unanswered.push_back(call);
        return ifClosed;
    }

    QStringList texts(DialogCall::Kind kind) const
    {
        QStringList out;
        for (const DialogCall& c : calls)
            if (c.kind == kind) out << c.msg;
        return out;
    }

    std::deque<std::variant<bool, QString>> answers_;
};

// Puts a provider in place for one scope and restores the one before.
class ScopedDialogProvider {
public:
    explicit ScopedDialogProvider(DialogProvider& provider) : previous_(SetDialogProvider(&provider)) {}
    ~ScopedDialogProvider() { SetDialogProvider(previous_); }
    ScopedDialogProvider(const ScopedDialogProvider&) = delete;
    ScopedDialogProvider& operator=(const ScopedDialogProvider&) = delete;

private:
    DialogProvider* previous_;
};

}  // namespace kavro::test
