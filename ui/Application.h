#pragma once
// The application object: title, hint, help file, the message loop and the error box.
#include <memory>
#include <string>
#include <vector>

#include "ui/Types.h"

struct tagMSG;

namespace ui {

class TForm;

class TApplication : public TObject {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    // Makes a form owned by the application; the first one becomes the main form.
    template <class F, class... A>
    F* CreateForm(A&&... args) {
        auto form = std::make_unique<F>(std::forward<A>(args)...);
        F* raw = form.get();
        AdoptForm(std::move(form));
        return raw;
    }
    // Shows the main form and dispatches messages until it closes; then frees the forms.
    void Run();
    // Fires every form's OnDestroy and frees the forms, as the end of Run does.
    void DestroyForms();
    // Dispatches every pending message and returns; handlers may call it nested.
    void ProcessMessages();
    // Takes one message if there is one; false when the queue is empty.
    bool HandleMessage(bool wait);
    void Terminate();
    bool Terminated() const { return FTerminated; }
    void Minimize();

    const std::wstring& Title() const { return FTitle; }
    void SetTitle(const std::wstring& title);

    // Hint of the control or menu item under the pointer; OnHint fires on every change.
    const std::wstring& Hint() const { return FHint; }
    void SetHint(const std::wstring& hint);
    TNotifyEvent OnHint;

    std::wstring HelpFile;

    TForm* MainForm() const { return FMainForm; }

    // The error box for an exception that escaped a handler: title = application title,
    // text = the message with a full stop added when it has none.
    void ShowException(const std::exception& e);
    void ShowErrorText(const std::wstring& message);
    // Tests capture the box instead of blocking on it.
    std::function<void(const std::wstring& title, const std::wstring& text)> OnErrorBox;

    // Runs f; an exception that escapes it goes to the error box.
    template <class F>
    void Guard(F&& f) noexcept {
        try {
            f();
        } catch (const std::exception& e) {
            ShowException(e);
        } catch (...) {
            ShowErrorText(L"Неизвестная ошибка");
        }
    }

    // Called by forms: the form is going away, or it was closed by the user.
    void FormDestroyed(TForm* form);
    void MainFormClosed();

private:
    void AdoptForm(std::unique_ptr<TForm> form);
    bool Dispatch(tagMSG& msg);

    std::wstring FTitle;
    std::wstring FHint;
    bool FTerminated = false;
    TForm* FMainForm = nullptr;
    std::vector<std::unique_ptr<TForm>> FForms;
};

// The one application object of the process, as the program's units expect it.
extern TApplication* Application;

// The screen cursor: while it is not the default, every window of the program shows it.
enum TCursor { crDefault, crHourGlass };
class TScreen {
public:
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);
    // For WM_SETCURSOR: true when the screen cursor was shown instead of the window's own.
    bool ApplyCursor() const;
private:
    TCursor FCursor = crDefault;
};
extern TScreen* Screen;

// Returns the message with a full stop added when it does not end in one.
std::wstring WithFullStop(std::wstring message);

} // namespace ui
