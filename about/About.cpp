/*
 * Builds and runs a modal information dialog. ShowAboutBox creates the form; its constructor lays
 * out the controls, wires the handlers and ends by firing OnCreate, which fills in the icon and
 * the version. Only then does ShowAboutBox put in the loaded texts, since one position depends on
 * a caption's width. Clicks on the link labels meet in OpenAddress, which passes the address to
 * the static hook or to the shell. The labels also share one popup menu, whose handler copies the
 * link the menu was opened on.
 */
#include "about/About.h"

#include <shellapi.h>

#include <memory>
#include <vector>

#include "rtl/SysUtils.h"
#include "texts/MsgStr.h"
#include "ui/Application.h"
#include "ui/Clipboard.h"

// Empty unless someone sets it. A function set here replaces the shell call for every box, but the
// application is still minimized afterwards.
std::function<void(const std::wstring& address)> TAboutBox::OnOpenAddress;

namespace {

// The maker's addresses.
const wchar_t* const kMakerName = L"Tamro Developers";
const wchar_t* const kEMail = L"tamro@example.org";
const wchar_t* const kSubject = L"Tamro 1.1";
const wchar_t* const kWeb = L"http://www.example.org";
const wchar_t* const kWeb2 = L"http://tamro.example.org";

// Replaces the space character alone: "a b" becomes "a%20b", and other characters pass unchanged.
std::wstring BlanksEscaped(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) out += c == L' ' ? std::wstring(L"%20") : std::wstring(1, c);
    return out;
}

HWND OwnerWindow() {
    ui::TForm* main = ui::Application->MainForm();
    return main ? main->Handle() : nullptr;
}

} // namespace

std::wstring FileVersionText(const std::wstring& path) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    // Size 0 means that no version information could be found, which callers see as an empty text.
    if (size == 0) return {};
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return {};
    std::wstring version;
    // Each value overwrites the one before and the first miss ends the function, so the earlier
    // names act merely as conditions.
    for (const wchar_t* name : {L"ProductName", L"LegalCopyright", L"ProductVersion", L"FileVersion"}) {
        void* value = nullptr;
        UINT chars = 0;
        std::wstring key = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
        if (!VerQueryValueW(data.data(), key.c_str(), &value, &chars) || !value) return {};
        // The value points into data, so it is copied out while the buffer lives. The length
        // counts the terminating null; wcsnlen stops there and cannot run past the value.
        version.assign(static_cast<const wchar_t*>(value), wcsnlen(static_cast<const wchar_t*>(value), chars));
    }
    return version;  // the last one looked up
}

TAboutBox::TAboutBox() : ui::TForm(OwnerWindow(), 350, 219) {
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FFont.Handle()), FALSE);

    TopPanel = Make<ui::TPanel>();
    TopPanel->SetHeight(48);
    TopPanel->SetAlign(ui::TAlign::alTop);
    TopPanel->SetColor(COLOR_WINDOW);
    imgAppIcon = TopPanel->Make<ui::TImage>();
    imgAppIcon->SetBounds(8, 8, 32, 32);
    laAppTitle = TopPanel->Make<ui::TLabel>();
    laAppTitle->SetBounds(48, 6, 0, 0);
    laAppTitle->SetFont(L"Arial", -16, true);
    laAppTitle->SetCaption(L"Tamro");
    laDescription = TopPanel->Make<ui::TLabel>();
    laDescription->SetBounds(48, 26, 0, 0);

    Bevel2 = Make<ui::TBevel>(ui::TBevel::bsTopLine);
    Bevel2->SetHeight(2);
    Bevel2->SetAlign(ui::TAlign::alTop);
    Bevel1 = Make<ui::TBevel>(ui::TBevel::bsBottomLine);
    Bevel1->SetHeight(129);
    Bevel1->SetAlign(ui::TAlign::alTop);

    auto label = [this](int left, int top, const std::wstring& caption, DWORD style = 0) {
        auto* l = Make<ui::TLabel>(style);
        l->SetBounds(left, top, 0, 0);
        l->SetColor(COLOR_BTNTEXT);
        l->SetCaption(caption);
        return l;
    };
    laVersionTitle = label(48, 56, L"");
    laVersion = label(0, 56, L"0.0.0.0");
    laCopyright = label(48, 77, L"");
    laEMailTitle = label(48, 124, L"e-mail:");
    // A static control reports clicks only with SS_NOTIFY, so the links need it and the plain
    // labels do not.
    laEMail = label(82, 124, kEMail, SS_NOTIFY);
    laWebTitle = label(48, 140, L"Web:");
    laWeb = label(82, 140, kWeb, SS_NOTIFY);
    laWeb2 = label(82, 156, kWeb2, SS_NOTIFY);
    for (ui::TLabel* link : {laEMail, laWeb, laWeb2}) {
        link->SetColor(COLOR_HIGHLIGHT);
        link->Cursor = LoadCursorW(nullptr, IDC_HAND);
        link->PopupMenu = &PopupMenu1;
    }

    btnOK = Make<ui::TButton>(BS_DEFPUSHBUTTON);
    btnOK->SetBounds(270, 188, 72, 23);
    btnOK->SetCaption(L"OK");
    // ShowAboutBox ignores the result; setting it serves to end the modal loop.
    btnOK->OnClick = [this](ui::TObject*) { ModalResult = ui::mrCancel; };
    DefaultButton = btnOK;
    CancelButton = btnOK;

    // Lies above the client area: holding the focus, it keeps every visible control unfocused.
    Panel1 = Make<ui::TPanel>();
    // Top -41 plus height 41 puts the lower edge at 0, just outside the visible part.
    Panel1->SetBounds(180, -41, 185, 41);
    SetActiveControl(Panel1);

    item_Copy = PopupMenu1.Add(L"", [this](ui::TObject* s) { item_CopyClick(s); });
    AddMenu(&PopupMenu1);

    laEMail->OnClick = [this](ui::TObject* s) { laEMailClick(s); };
    laWeb->OnClick = [this](ui::TObject* s) { laWebClick(s); };
    laWeb2->OnClick = [this](ui::TObject* s) { laWeb2Click(s); };
    OnMouseMove = [this](ui::TObject* s, unsigned shift, int x, int y) { FormMouseMove(s, shift, x, y); };
    OnCreate = [this](ui::TObject* s) { FormCreate(s); };
    // Must come last, because FormCreate uses imgAppIcon and laVersion.
    ui::Application->Guard([&] { ui::Fire(OnCreate, this); });
}

// Members are destroyed before the base class's destructor runs, so a release left to the base
// would come too late for them.
TAboutBox::~TAboutBox() {
    // The window goes while the font and the menu it uses still exist.
    Release();
}

void TAboutBox::FormCreate(ui::TObject*) {
    // The window exists already here, so its window menu loses Close.
    if (HMENU menu = GetSystemMenu(Handle(), FALSE)) DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND);
    // LoadIconW gives a shared icon, so no DestroyIcon belongs to it.
    imgAppIcon->SetIcon(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
    std::wstring version = FileVersionText(rtl::ProgramFileName());
    if (!version.empty()) laVersion->SetCaption(version);
}

void TAboutBox::FormMouseMove(ui::TObject*, unsigned, int, int) {
    // Where the pointer is now: the message may be late.
    POINT pt;
    GetCursorPos(&pt);
    ui::TControl* under = ControlAtPos(pt);
    // Setting all three each time also clears the underline of a link the pointer has just left.
    for (ui::TLabel* link : {laEMail, laWeb, laWeb2}) link->SetUnderline(under == link);
}

void TAboutBox::OpenAddress(const std::wstring& address) {
    if (OnOpenAddress) OnOpenAddress(address);
    else ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    ui::Application->Minimize();
}

void TAboutBox::laEMailClick(ui::TObject*) {
    // Blanks are escaped after joining, so those in the name count too; the subject ends up as
    // Tamro%201.1.
    OpenAddress(BlanksEscaped(std::wstring(L"mailto:") + kMakerName + L" <" + kEMail + L">?Subject=" + kSubject));
}

void TAboutBox::laWebClick(ui::TObject*) {
    // The caption doubles as the address: changing the displayed text changes where the click
    // leads.
    OpenAddress(laWeb->Caption() + L"/index.html");
}

void TAboutBox::laWeb2Click(ui::TObject*) {
    OpenAddress(laWeb2->Caption() + L"/index.html");
}

void TAboutBox::item_CopyClick(ui::TObject*) {
    ui::TControl* on = PopupMenu1.PopupComponent;
    // Copies the bare mail address without "mailto:"; a web link gets a closing slash, not the
    // page name that a click adds.
    if (on == laEMail) ui::SetClipboardText(Handle(), laEMail->Caption());
    else if (on == laWeb || on == laWeb2) ui::SetClipboardText(Handle(), on->Caption() + L"/");
}

void ShowAboutBox() {
    using namespace MsgStr;
    auto box = std::make_unique<TAboutBox>();
    box->SetCaption(LoadStr(sAboutCaption));
    box->laDescription->SetCaption(LoadStr(sAboutDescription));
    box->laVersionTitle->SetCaption(LoadStr(sAboutVersion));
    // Needs the title's caption set first, as its width follows from the text: left 48 and width
    // 42 would give 48 + 42 + 4 = 94.
    box->laVersion->SetLeft(box->laVersionTitle->Left() + box->laVersionTitle->Width() + 4);
    box->laCopyright->SetCaption(LoadStr(sAboutCredit));
    box->item_Copy->SetCaption(LoadStr(sAboutCopyLink));
    box->ShowModal();
}
