#pragma once
// The main menu: nineteen buttons (one hidden) under four headings; each
// opens one screen, or runs one of the menu's own prompts.
#include "platform/Currency.h"

#include <QPushButton>
#include <QWidget>
#include <functional>
#include <map>

class QLabel;

namespace kavro {

class Screen;

class main_menu : public QWidget {
    Q_OBJECT
public:
    static constexpr int ButtonCount = 19;

    // A screen of the menu: created on first use, kept for the whole run.
    using ScreenFactory = std::function<QWidget*()>;
    // One of the menu's own prompts.
    using Action = std::function<void()>;

    explicit main_menu(QWidget* parent = nullptr);
    ~main_menu() override;

    // Buttons whose screen or action is registered are enabled; the others
    // are shown but disabled until their screen exists.
    void setScreen(int index, ScreenFactory factory);
    void setAction(int index, Action action);
    // The settings-row editor opened by Shift+Ctrl+Alt with a click on the background.
    void setHiddenEditor(ScreenFactory factory);
    // Runs when the menu is closed (the exit sequence); the default quits.
    void setExitSequence(Action action);

    QPushButton* Command(int index) const { return commands_[index]; }
    QLabel* Label(int index) const { return labels_[index]; }

    // Dispatches a button press by index; another index does nothing.
    void Command_Click(int index);
    // The one instance of the button's screen, created on first use, shown
    // modeless and raised, without its init: how a screen opens another at
    // a record (the consumer ledger a slip) in the same window the button
    // opens. nullptr for a button without a screen.
    QWidget* screen(int index);
    template <class T>
    T* screen(int index)
    {
        return qobject_cast<T*>(screen(index));
    }

    // The outer size, in twips, that the proportional relayout scales from.
    Currency referenceWidth() const { return refWidth_; }
    Currency referenceHeight() const { return refHeight_; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool event(QEvent* e) override;

private:
    QWidget* showScreen(ScreenFactory& factory, QWidget*& instance);
    void openScreen(ScreenFactory& factory, QWidget*& instance);
    void updateEnabled();

    QPushButton* commands_[ButtonCount] = {};
    QLabel* labels_[4] = {};
    std::map<int, ScreenFactory> factories_;
    std::map<int, QWidget*> instances_;
    std::map<int, Action> actions_;
    ScreenFactory hiddenEditor_;
    QWidget* hiddenEditorInstance_ = nullptr;
    Action exitSequence_;
    bool activated_ = false;
    bool exiting_ = false;
    Currency refWidth_;
    Currency refHeight_;
};

}  // namespace kavro
