// The About box, opened from the Help menu and answered as a user would.
#include "DialogDriver.h"
#include "GuiTest.h"
#include "TempDir.h"

#include "about/About.h"
#include "texts/MsgStr.h"
#include "ui/Clipboard.h"

namespace {

using gui::DialogDriver;
using Step = DialogDriver::Step;

// The cast gives null when the control behind the handle is of another class; OnBox then leaves
// out its action.
TAboutBox* BoxOf(HWND dialog) {
    return dynamic_cast<TAboutBox*>(ui::TControl::FromHandle(dialog));
}

// Asks the control itself which font it uses. A control that reports no font leaves the result all
// zero, so its face name is empty and its underline flag is 0.
LOGFONTW FontOf(ui::TControl* c) {
    LOGFONTW lf{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(c->Handle(), WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf;
}

// How a label or the icon is drawn: its text colour and the background brush its parent gives.
struct Drawn {
    COLORREF text;
    HBRUSH background;
};
Drawn DrawnOn(ui::TControl* c) {
    HDC dc = CreateCompatibleDC(nullptr);
    // A marker colour: if the parent sets no text colour, RGB(1, 2, 3) comes back and the
    // comparison with a system colour fails.
    SetTextColor(dc, RGB(1, 2, 3));
    // A parent answers this message by setting the text colour in the given DC and returning the
    // background brush, so both can be read without painting anything on the screen.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(c->Handle()), WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(c->Handle())));
    Drawn d{GetTextColor(dc), brush};
    // Only the DC is freed here; the brush belongs to the side that answered the message.
    DeleteDC(dc);
    return d;
}

// The result is in screen coordinates, as SetCursorPos and WM_CONTEXTMENU take them. A control
// from left 100 to right 180 gives x = 140.
POINT CentreOf(ui::TControl* c) {
    RECT r;
    GetWindowRect(c->Handle(), &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A step that acts on the shown box; the box is closed afterwards by Escape.
Step OnBox(std::function<void(TAboutBox*)> act) {
    // The step counts as done even when the dialog is no About box, so act may not have run. Tests
    // that depend on it compare values which act fills in.
    return [act](HWND dialog) {
        if (TAboutBox* box = BoxOf(dialog)) act(box);
        return true;
    };
}

Step Key(WPARAM key) {
    return [key](HWND) {
        // Posting sends the key through the message loop of the box, where a dialog gets its
        // chance to treat Enter and Escape as commands. Sent directly to the focused window, the
        // key would bypass that loop.
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
        return true;
    };
}

class AboutTest : public gui::MainFormTest {
protected:
    // Help > About with the given steps answering the box; true when all of them ran.
    bool ShowAbout(std::vector<Step> steps) {
        // The driver has to exist before the command is sent: SendMessageW comes back only when
        // the modal box has closed, and until then the timer is what runs the steps.
        DialogDriver driver(std::move(steps));
        SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(form->item_About->Command(), 0), 0);
        gui::Drain();
        return driver.Done();
    }
};

TEST_F(AboutTest, ShowsItsControlsTextsAndVersionWithNothingFocused) {
    form->ShowMain();
    HWND dialog = nullptr;
    // The checks run inside the first step, while the box is open, and Escape follows as the
    // second. The handle is kept outside the lambda so that the lines after the call can tell
    // whether the window is gone.
    ASSERT_TRUE(ShowAbout({OnBox([&](TAboutBox* b) {
                               dialog = b->Handle();
                               EXPECT_EQ(gui::WindowText(dialog), L"О программе 'Tamro'");
                               RECT rc;
                               GetClientRect(dialog, &rc);
                               EXPECT_EQ(rc.right, 350);
                               EXPECT_EQ(rc.bottom, 219);
                               RECT wr;
                               GetWindowRect(dialog, &wr);
                               // One pixel of tolerance covers the halving of odd sizes. A box 355
                               // wide on a screen of 1920 starts at 782 and ends at 1137; the
                               // middle comes to 959, against 960 for the screen.
                               EXPECT_NEAR((wr.left + wr.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
                               EXPECT_NEAR((wr.top + wr.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);

                               // The bands join without gaps: TopPanel ends at 48, Bevel2 at 50
                               // and Bevel1 at 179. Panel1 runs from -41 to 0, so it ends just
                               // where the visible area begins. The OK button ends at 342, 8
                               // pixels short of the right edge.
                               const struct {
                                   ui::TControl* c;
                                   int left, top, width, height;  // a width of 0: sized to its text
                                   std::wstring text;
                               } controls[] = {
                                   {b->TopPanel, 0, 0, 350, 48, L""},
                                   {b->imgAppIcon, 8, 8, 32, 32, L""},
                                   {b->laAppTitle, 48, 6, 0, 0, L"Tamro"},
                                   {b->laDescription, 48, 26, 0, 0, L"изменение даты, времени и атрибутов файлов"},
                                   {b->Bevel2, 0, 48, 350, 2, L""},
                                   {b->Bevel1, 0, 50, 350, 129, L""},
                                   {b->laVersionTitle, 48, 56, 0, 0, L"Версия"},
                                   {b->laCopyright, 48, 77, 0, 0, MsgStr::LoadStr(MsgStr::sAboutCredit)},
                                   {b->laEMailTitle, 48, 124, 0, 0, L"e-mail:"},
                                   {b->laEMail, 82, 124, 0, 0, L"tamro@example.org"},
                                   {b->laWebTitle, 48, 140, 0, 0, L"Web:"},
                                   {b->laWeb, 82, 140, 0, 0, L"http://www.example.org"},
                                   {b->laWeb2, 82, 156, 0, 0, L"http://tamro.example.org"},
                                   {b->btnOK, 270, 188, 72, 23, L"OK"},
                                   {b->Panel1, 180, -41, 185, 41, L""},
                               };
                               for (auto& p : controls) {
                                   SCOPED_TRACE(ui::WideToUtf8(p.text));
                                   RECT r = p.c->BoundsRect();
                                   EXPECT_EQ(r.left, p.left);
                                   EXPECT_EQ(r.top, p.top);
                                   // The width of a text depends on the fonts of the machine, so
                                   // for the rows with width 0 only the position is compared.
                                   if (p.width) {
                                       EXPECT_EQ(r.right - r.left, p.width);
                                       EXPECT_EQ(r.bottom - r.top, p.height);
                                   }
                                   // The rows with an empty text are not compared, so a caption on
                                   // a panel or bevel would go unnoticed here.
                                   if (!p.text.empty()) {
                                       EXPECT_EQ(gui::WindowText(p.c->Handle()), p.text);
                                   }
                               }
                               for (auto& p : controls) {
                                   // Panel1 is left out because it reaches 180 + 185 = 365, past
                                   // the client width of 350.
                                   if (p.c != b->Panel1) {
                                       EXPECT_LE(p.c->BoundsRect().right, 350) << ui::WideToUtf8(p.text) << " fits";
                                   }
                               }
                               wchar_t copy[64] = {};
                               // Looked up by position, so the check does not depend on the
                               // command id the item was given.
                               GetMenuStringW(b->PopupMenu1.Handle(), 0, copy, 64, MF_BYPOSITION);
                               EXPECT_STREQ(copy, L"&Копировать адрес в буфер обмена");

                               // The version label: the program's own version, 4 pixels after the
                               // title as wide as its text is in its font.
                               EXPECT_EQ(gui::WindowText(b->laVersion->Handle()), L"1.1.1.0");
                               HDC dc = GetDC(b->laVersionTitle->Handle());
                               // A fresh DC has the system font selected, so the label's own font
                               // goes in before measuring. The old one is put back before the DC
                               // is released.
                               HGDIOBJ old = SelectObject(
                                   dc, reinterpret_cast<HFONT>(SendMessageW(b->laVersionTitle->Handle(), WM_GETFONT, 0, 0)));
                               SIZE ext;
                               // 6 is the number of characters in the word.
                               GetTextExtentPoint32W(dc, L"Версия", 6, &ext);
                               SelectObject(dc, old);
                               ReleaseDC(b->laVersionTitle->Handle(), dc);
                               EXPECT_EQ(b->laVersionTitle->Width(), ext.cx);
                               // For a title 40 pixels wide the version would start at 48 + 40 + 4
                               // = 92.
                               EXPECT_EQ(b->laVersion->Left(), 48 + ext.cx + 4);
                               EXPECT_EQ(b->laVersion->Top(), 56);

                               LOGFONTW title = FontOf(b->laAppTitle), text = FontOf(b->laDescription);
                               EXPECT_STREQ(title.lfFaceName, L"Arial");
                               // A negative height is the character height in pixels without the
                               // internal leading. At 96 dpi, 12 points give 12 * 96 / 72 = 16,
                               // and 8 points give 10.67, rounded to the 11 expected for the
                               // description.
                               EXPECT_EQ(title.lfHeight, -16);
                               EXPECT_EQ(title.lfWeight, FW_BOLD);
                               EXPECT_STREQ(text.lfFaceName, L"MS Sans Serif");
                               EXPECT_EQ(text.lfHeight, -11);

                               // The top panel is on the window colour, the rest on the button face; the
                               // links are in the highlight colour and show the hand.
                               const HBRUSH window = GetSysColorBrush(COLOR_WINDOW), face = GetSysColorBrush(COLOR_BTNFACE);
                               const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT), btnText = GetSysColor(COLOR_BTNTEXT),
                                              link = GetSysColor(COLOR_HIGHLIGHT);
                               const struct {
                                   ui::TControl* c;
                                   HBRUSH background;
                                   COLORREF text;  // CLR_INVALID: none
                               } drawn[] = {
                                   {b->imgAppIcon, window, CLR_INVALID},
                                   {b->laAppTitle, window, windowText},
                                   {b->laDescription, window, windowText},
                                   {b->laVersionTitle, face, btnText},
                                   {b->laVersion, face, btnText},
                                   {b->laCopyright, face, btnText},
                                   {b->laEMailTitle, face, btnText},
                                   {b->laWebTitle, face, btnText},
                                   {b->laEMail, face, link},
                                   {b->laWeb, face, link},
                                   {b->laWeb2, face, link},
                               };
                               for (auto& d : drawn) {
                                   SCOPED_TRACE(ui::WideToUtf8(gui::WindowText(d.c->Handle())));
                                   Drawn got = DrawnOn(d.c);
                                   EXPECT_EQ(got.background, d.background);
                                   // The icon draws no text; only its background is compared.
                                   if (d.text != CLR_INVALID) {
                                       EXPECT_EQ(got.text, d.text);
                                   }
                               }
                               for (ui::TLabel* l : {b->laEMail, b->laWeb, b->laWeb2}) {
                                   // Cleared for each link, so that a hand left by the previous
                                   // one cannot pass for an answer to this message.
                                   SetCursor(nullptr);
                                   // Built as the system sends it: the hit-test code in the low
                                   // word, the mouse message that caused it in the high word.
                                   SendMessageW(l->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(l->Handle()),
                                                MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
                                   EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
                               }
                               // LoadIconW returns a shared handle for the same resource, so equal
                               // handles mean the same icon.
                               EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(b->imgAppIcon->Handle(), STM_GETICON, 0, 0)),
                                         LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));

                               // The hidden panel holds the focus; Close is gone from the window menu.
                               EXPECT_EQ(GetFocus(), b->Panel1->Handle());
                               // -1 means that the item does not exist. An item merely greyed
                               // would return its state flags instead.
                               EXPECT_EQ(GetMenuState(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND), UINT(-1));
                               EXPECT_TRUE(IsWindowEnabled(dialog));
                               EXPECT_FALSE(IsWindowEnabled(form->Handle())) << "the box is modal";
                           }),
                           Key(VK_ESCAPE)}));
    EXPECT_FALSE(IsWindow(dialog)) << "destroyed once closed";
    // The owner must be usable again, or the program would stay locked after the box.
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
}

TEST_F(AboutTest, EnterEscapeOkAndCloseEachCloseIt) {
    const struct {
        const char* name;
        Step step;
    } ways[] = {
        {"Enter", Key(VK_RETURN)},
        {"Escape", Key(VK_ESCAPE)},
        {"OK", OnBox([](TAboutBox* b) { PostMessageW(b->btnOK->Handle(), BM_CLICK, 0, 0); })},
        {"Close", OnBox([](TAboutBox* b) { PostMessageW(b->Handle(), WM_CLOSE, 0, 0); })},
    };
    // Each way gets a new box and is its only step. No Escape follows to help out: if the way
    // under test did not close the box, ShowAbout would not return.
    for (auto& w : ways) {
        SCOPED_TRACE(w.name);
        EXPECT_TRUE(ShowAbout({w.step}));
    }
}

TEST_F(AboutTest, TheLinkUnderThePointerIsUnderlined) {
    ASSERT_TRUE(ShowAbout({OnBox([](TAboutBox* b) {
                               ui::TLabel* links[] = {b->laEMail, b->laWeb, b->laWeb2};
                               // Reads all three links each time, so a check also shows that the
                               // previous link has lost its underline.
                               auto underlined = [&] {
                                   std::vector<bool> u;
                                   for (ui::TLabel* l : links) u.push_back(FontOf(l).lfUnderline != 0);
                                   return u;
                               };
                               RECT wr;
                               GetWindowRect(b->Handle(), &wr);
                               POINT empty = CentreOf(b->laCopyright);
                               empty.x = wr.left + 20;
                               for (int i = 0; i < 3; ++i) {
                                   POINT pt = CentreOf(links[i]);
                                   // Both halves are needed: the message makes the box look, and
                                   // the real pointer decides which link is underlined. The point
                                   // is in screen coordinates here and is converted to the link's
                                   // own for the message.
                                   SetCursorPos(pt.x, pt.y);
                                   ScreenToClient(links[i]->Handle(), &pt);
                                   SendMessageW(links[i]->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
                                   std::vector<bool> expected(3, false);
                                   expected[size_t(i)] = true;
                                   EXPECT_EQ(underlined(), expected) << "over link " << i;
                               }
                               // Over the form, and over no control of it.
                               SetCursorPos(empty.x, empty.y);
                               SendMessageW(b->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 100));
                               EXPECT_EQ(underlined(), std::vector<bool>(3, false));
                               // Where the pointer is counts, not where a late message says it was.
                               POINT on = CentreOf(b->laWeb2);
                               SetCursorPos(on.x, on.y);
                               // The message gives the empty spot (20, 100) while the pointer
                               // rests on laWeb2. The third link must still be underlined.
                               SendMessageW(b->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 100));
                               EXPECT_EQ(underlined(), (std::vector<bool>{false, false, true}));
                               // Leaving the box from a link.
                               SetCursorPos(wr.right + 50, wr.bottom + 50);
                               // Sent to the link itself, because the pointer goes from it to the
                               // outside without touching the form in between.
                               SendMessageW(b->laWeb2->Handle(), WM_MOUSELEAVE, 0, 0);
                               EXPECT_EQ(underlined(), std::vector<bool>(3, false));
                           }),
                           Key(VK_ESCAPE)}));
}

TEST_F(AboutTest, LinkClicksHandTheAddressToTheShellAndMinimise) {
    std::vector<std::wstring> opened;
    // The hook is static, so it is set before the box exists and serves whichever box the command
    // creates. It notes the addresses in the order of the clicks.
    TAboutBox::OnOpenAddress = [&](const std::wstring& a) { opened.push_back(a); };
    std::vector<bool> minimised, stillOpen;
    form->ShowMain();
    ASSERT_TRUE(ShowAbout({OnBox([&](TAboutBox* b) {
                               for (ui::TLabel* link : {b->laEMail, b->laWeb, b->laWeb2}) {
                                   // A click is a press and a release on the same spot, 2 pixels
                                   // inside the label.
                                   SendMessageW(link->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
                                   SendMessageW(link->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
                                   // Noted at once and compared after the box has closed, since
                                   // the restore below undoes the state before the next link is
                                   // clicked.
                                   minimised.push_back(IsIconic(form->Handle()) != 0);
                                   // The window alone proves little: a box that has been told to
                                   // close can exist until its loop ends. ModalResult must
                                   // therefore still be 0 as well.
                                   stillOpen.push_back(IsWindow(b->Handle()) && b->ModalResult == 0);
                                   ShowWindow(form->Handle(), SW_RESTORE);
                               }
                           }),
                           DialogDriver::Cancel()}));
    TAboutBox::OnOpenAddress = nullptr;
    // What is opened is not the label's text: the mail link adds a name and a subject, with spaces
    // written as %20, and the web links add a page name.
    EXPECT_EQ(opened, (std::vector<std::wstring>{L"mailto:Tamro%20Developers%20<tamro@example.org>?Subject=Tamro%201.1",
                                                 L"http://www.example.org/index.html",
                                                 L"http://tamro.example.org/index.html"}));
    EXPECT_EQ(minimised, std::vector<bool>(3, true));
    EXPECT_EQ(stillOpen, std::vector<bool>(3, true));
}

TEST_F(AboutTest, CopyFromALinksMenuPutsItsAddressOnTheClipboard) {
    const struct {
        // A pointer to member, because the box does not exist yet when the table is built. Each
        // step applies it to the box it is given.
        ui::TLabel* TAboutBox::*link;
        std::wstring copied;
    } cases[] = {
        {&TAboutBox::laEMail, L"tamro@example.org"},
        {&TAboutBox::laWeb, L"http://www.example.org/"},
        {&TAboutBox::laWeb2, L"http://tamro.example.org/"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(ui::WideToUtf8(c.copied));
        // A known text goes in first, so a copy that does nothing leaves it there and the
        // comparison fails.
        ui::SetClipboardText(nullptr, L"stale");
        std::wstring got;
        ASSERT_TRUE(ShowAbout({OnBox([&](TAboutBox* b) {
                                   // A right click on the link, as the system reports it.
                                   POINT pt = CentreOf(b->*c.link);
                                   // Posted, because a menu runs a loop of its own and a sent
                                   // message would not return until it closed. The driver moves on
                                   // only when a step returns, so ticks during the menu would
                                   // repeat this step and not reach the one that answers it.
                                   PostMessageW(b->Handle(), WM_CONTEXTMENU,
                                                reinterpret_cast<WPARAM>((b->*c.link)->Handle()),
                                                MAKELPARAM(pt.x, pt.y));
                               }),
                               [](HWND) {
                                   // The menu is up: its one item, chosen by the keyboard.
                                   HWND menu = FindWindowW(L"#32768", nullptr);
                                   // The menu may not be up at the first tick; false makes the
                                   // driver ask again at the next one.
                                   if (!menu || !IsWindowVisible(menu)) return false;
                                   // Down marks the item and Enter chooses it. Both wait in the
                                   // queue for the menu's loop.
                                   PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 1);
                                   PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 1);
                                   return true;
                               },
                               [&](HWND dialog) {
                                   // A step of its own: a timer message is delivered only when no
                                   // posted message is waiting, so both keys have left the queue
                                   // before the clipboard is read.
                                   got = ui::ClipboardText(dialog);
                                   return true;
                               },
                               Key(VK_ESCAPE)}));
        EXPECT_EQ(got, c.copied);
    }
}

// Needs no form, hence no fixture. The test program itself serves as the file that carries a
// version.
TEST(AboutVersion, ComesFromTheFilesVersionInformation) {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    EXPECT_EQ(FileVersionText(exe), L"1.1.1.0");
    gui::TempDir dir;
    // A file without version data and a path with no file behind it must both give an empty text.
    EXPECT_EQ(FileVersionText(dir.File(L"plain.exe", "MZ no resources")), L"");
    EXPECT_EQ(FileVersionText(dir.Path() + L"\\missing.exe"), L"");
}

} // namespace
