#include "ui/Application.h"

#include <windows.h>

#include "ui/Form.h"

namespace ui {

static TApplication TheApplication;
TApplication* Application = &TheApplication;

static TScreen TheScreen;
TScreen* Screen = &TheScreen;

void TScreen::SetCursor(TCursor cursor) {
    FCursor = cursor;
    if (cursor == crHourGlass) {
        ::SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    } else {
        // Let the window under the pointer choose its own cursor again.
        POINT pt;
        GetCursorPos(&pt);
        SetCursorPos(pt.x, pt.y);
    }
}

bool TScreen::ApplyCursor() const {
    if (FCursor == crDefault) return false;
    ::SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return true;
}

std::wstring WithFullStop(std::wstring message) {
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
        message.pop_back();
    if (message.empty() || message.back() != L'.') message += L'.';
    return message;
}

TApplication::TApplication() = default;

TApplication::~TApplication() {
    // Forms left at process end: nothing may run any more, just let the handles go.
    FForms.clear();
}

void TApplication::Initialize() {
    FTerminated = false;
}

void TApplication::SetTitle(const std::wstring& title) {
    FTitle = title;
}

void TApplication::SetHint(const std::wstring& hint) {
    if (hint == FHint) return;
    FHint = hint;
    Guard([&] { Fire(OnHint, this); });
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
    if (!FMainForm) FMainForm = form.get();
    FForms.push_back(std::move(form));
}

void TApplication::FormDestroyed(TForm* form) {
    if (form == FMainForm) FMainForm = nullptr;
}

void TApplication::MainFormClosed() {
    Terminate();
}

void TApplication::Terminate() {
    if (!FTerminated) PostQuitMessage(0);
    FTerminated = true;
}

void TApplication::Minimize() {
    if (FMainForm && FMainForm->Handle()) ShowWindow(FMainForm->Handle(), SW_MINIMIZE);
}

bool TApplication::Dispatch(MSG& msg) {
    if (msg.message == WM_QUIT) {
        FTerminated = true;
        return false;
    }
    // Keyboard navigation of the form the message is for: Tab, arrows, mnemonics, Enter.
    HWND top = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (top) {
        if (TForm* form = TForm::FromHandle(top); form && form->PreTranslateMessage(msg)) return true;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

bool TApplication::HandleMessage(bool wait) {
    MSG msg;
    if (wait) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            FTerminated = true;
            return false;
        }
    } else if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        return false;
    }
    return Dispatch(msg);
}

void TApplication::ProcessMessages() {
    while (HandleMessage(false)) {
    }
}

void TApplication::Run() {
    if (FMainForm) FMainForm->ShowMain();
    while (!FTerminated && FMainForm) HandleMessage(true);
    // The quit message of the loop's end is taken, or an error box shown while the forms go
    // (a settings file that cannot be written) would end at once, unseen.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    DestroyForms();
}

void TApplication::DestroyForms() {
    // Forms are destroyed after the loop, while their windows still exist, the last made first.
    for (auto it = FForms.rbegin(); it != FForms.rend(); ++it) (*it)->Release();
    FForms.clear();
}

void TApplication::ShowException(const std::exception& e) {
    if (auto* ex = dynamic_cast<const Exception*>(&e)) ShowErrorText(ex->Message());
    else ShowErrorText(Utf8ToWide(e.what()));
}

void TApplication::ShowErrorText(const std::wstring& message) {
    std::wstring text = WithFullStop(message);
    if (OnErrorBox) {
        OnErrorBox(FTitle, text);
        return;
    }
    HWND owner = FMainForm && FMainForm->Handle() && IsWindowVisible(FMainForm->Handle()) ? FMainForm->Handle() : nullptr;
    MessageBoxW(owner, text.c_str(), FTitle.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

} // namespace ui
