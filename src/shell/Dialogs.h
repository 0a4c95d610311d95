#pragma once
// The system's own message, question and prompt dialogs. Every caller goes
// through these functions; the provider behind them is the Qt forms in the
// program and a scripted fake in tests of screen rules.
#include <QString>

namespace kavro {

class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    virtual void alert(const QString& msg) = 0;
    virtual bool confirm(const QString& msg, const QString& opt1, const QString& opt2) = 0;
    virtual bool gyakuConfirm(const QString& msg, const QString& opt1, const QString& opt2) = 0;
    virtual QString request(const QString& prompt, const QString& defaultAnswer, bool password) = 0;
    // A long piece of work that runs on: the window says msg and how far it
    // has come (permille, of 1000), from the first call until progressEnd.
    // Each call lets the windows repaint; nothing is answered.
    virtual void progress(const QString& msg, int permille) {}
    virtual void progressEnd() {}
};

// The provider in use; the Qt forms unless a test set another.
DialogProvider& Dialogs();
// Replaces the provider (nullptr restores the Qt forms); returns the old one
// (nullptr when the Qt forms were in use), ready to be set back.
DialogProvider* SetDialogProvider(DialogProvider* p);

inline void Alert(const QString& msg) { Dialogs().alert(msg); }
inline bool Confirm(const QString& msg, const QString& opt1, const QString& opt2) { return Dialogs().confirm(msg, opt1, opt2); }
inline bool GyakuConfirm(const QString& msg, const QString& opt1, const QString& opt2) { return Dialogs().gyakuConfirm(msg, opt1, opt2); }
inline QString Request(const QString& prompt, const QString& defaultAnswer = {}, bool password = false)
{
    return Dialogs().request(prompt, defaultAnswer, password);
}

}  // namespace kavro
