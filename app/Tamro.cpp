// The program entry: common controls, the application object, the main form, the loop.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include "main/Main.h"
#include "ui/Application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX icc{};
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES |
                                             ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_ANIMATE_CLASS;
    // Registers the control classes, which must exist before the main form creates windows of
    // them.
    InitCommonControlsEx(&icc);
    // Done before the main form is made, and paired with OleUninitialize, which has to wait until
    // the message loop has ended.
    OleInitialize(nullptr);

    ui::Application->Initialize();
    ui::Application->SetTitle(L"Tamro");
    MainForm = ui::Application->CreateForm<TMainForm>();
    ui::Application->Run();

    OleUninitialize();
    return 0;
}
