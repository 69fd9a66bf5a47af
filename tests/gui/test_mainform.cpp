// The main window as a user sees it after start: texts, menus, views, enabling, status line.
#include "GuiTest.h"

#include <commctrl.h>

#include "texts/MsgStr.h"

namespace {

using gui::MainFormTest;

// Reads the item by its position, not its command, so separators count too. The buffer starts
// zeroed, so a position past the end gives an empty string, and a text longer than 255 characters
// would be cut.
std::wstring MenuText(HMENU menu, UINT pos) {
    wchar_t buf[256] = {};
    GetMenuStringW(menu, pos, buf, 256, MF_BYPOSITION);
    return buf;
}

// Asks Windows for the state instead of the item object, so it tests what the user would see. For
// a command the menu does not hold, GetMenuState returns -1, which has all bits set, so such an
// item reads as disabled.
bool MenuEnabled(ui::TMenuItem* item) {
    return !(GetMenuState(item->ParentMenu(), item->Command(), MF_BYCOMMAND) & (MF_DISABLED | MF_GRAYED));
}

// The same -1 for a missing command would read as checked here, so the item must be in its parent
// menu for a true result to mean anything.
bool MenuChecked(ui::TMenuItem* item) {
    return (GetMenuState(item->ParentMenu(), item->Command(), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

std::wstring PanelText(ui::TStatusBar* sb, int i) {
    return gui::PanelText(sb->Handle(), i);
}

// Asks the control itself through LVM_GETCOLUMNW. Only the text is requested in the mask; for a
// column that does not exist the zeroed buffer comes back as an empty string, which then fails the
// comparison.
std::wstring ColumnText(ui::TListView* lv, int i) {
    wchar_t buf[256] = {};
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT;
    col.pszText = buf;
    col.cchTextMax = 256;
    SendMessageW(lv->Handle(), LVM_GETCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&col));
    return buf;
}

std::wstring TabText(ui::TPageControl* pc, int i) {
    wchar_t buf[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buf;
    item.cchTextMax = 256;
    SendMessageW(pc->Handle(), TCM_GETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
    return buf;
}

// Captions count from zero: n = 2 gives file0.txt and file1.txt. No row gets selected here. The
// queue is drained at the end so that work posted while adding is done before the caller looks.
void AddRows(TMainForm* f, int n) {
    for (int i = 0; i < n; ++i) {
        ui::TListItem* item = f->lvFiles->Items.Add();
        item->SetCaption(L"file" + std::to_wstring(i) + L".txt");
    }
    gui::Drain();
}

// Opening a menu as the system does: WM_INITMENUPOPUP for its submenu.
void OpenMenu(TMainForm* f, ui::TMenuItem* menu) {
    // Only the message is sent, with the submenu's handle in wParam. No menu appears and no menu
    // loop starts, so the test goes on at once with the items as the form's handler left them.
    SendMessageW(f->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu->SubMenu()), 0);
}

// Window, tab, column and panel texts are read back from the controls, while hints, the dialog
// filter and the help file name come from the objects' own fields.
TEST_F(MainFormTest, EveryTextIsInPlaceAfterStart) {
    TMainForm* f = form;
    EXPECT_EQ(gui::WindowText(f->Handle()), L"Tamro");
    const struct { ui::TControl* control; std::wstring text; } captions[] = {
        {f->btnStartStop, L"&Начать"},
        {f->btnToday, L"&Сейчас"},
        {f->gbDateTime, L" Дата и время "},
        {f->rbSetSelectedDate, L"Установить выбранную дату"},
        {f->rbSetNewestDate, L"Установить дату самого нового файла"},
        {f->rbSetOldestDate, L"Установить дату самого старого файла"},
        {f->rbDonNotChangeDate, L"Не изменять"},
        {f->gbAttr, L" Атрибуты "},
        {f->rbSetAttr, L"Установить"},
        {f->cbArchive, L"&Архивный"},
        {f->cbHidden, L"Скр&ытый"},
        {f->cbReadOnly, L"Только &чтение"},
        {f->cbSystem, L"Систе&мный"},
        {f->rbNotChangeAttr, L"Не изменять"},
        {f->cbSortWithFolderName, L"При сортировке файлов по имени учитывать им&я папки"},
    };
    // The window text keeps its ampersands, so a moved or lost access key fails here just as a
    // wrong word does.
    for (auto& c : captions) EXPECT_EQ(gui::WindowText(c.control->Handle()), c.text);

    const wchar_t* tabs[] = {L"Список файлов", L"Параметры", L"Настройки"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TabText(f->pcTamro, i), tabs[i]);
    EXPECT_EQ(f->pcTamro->ActivePageIndex(), 0);

    const wchar_t* columns[] = {L"Имя", L"Размер", L"Тип", L"Создан", L"Изменен", L"Открыт", L"Атрибуты", L"Папка"};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ColumnText(f->lvFiles, i), columns[i]);

    const struct { ui::TToolButton* button; const wchar_t* hint; } hints[] = {
        {f->btnAddFiles, L"Добавить файл"},        {f->btnAddDir, L"Добавить папку"},
        {f->btnRemoveFile, L"Удалить файл из списка"}, {f->btnRemoveDir, L"Удалить папку из списка"},
        {f->btnDelete, L"Удалить"},                 {f->btnIcons, L"Крупные значки"},
        {f->btnSmallIcons, L"Мелкие значки"},       {f->btnList, L"Список"},
        {f->btnDetails, L"Таблица"},
    };
    for (auto& h : hints) EXPECT_EQ(h.button->Hint, h.hint);

    EXPECT_EQ(PanelText(f->SB, 0), L"Объектов: 0");
    EXPECT_EQ(PanelText(f->SB, 2), L"");
    EXPECT_EQ(f->OpenDlg.Filter, MsgStr::LoadStr(MsgStr::sOpenFilter));

    // The help page is named after the program and lives beside it.
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // Everything from the last dot on is replaced, so a program C:\dir\tests.exe expects
    // C:\dir\tests.html. The path has to contain a dot, or replace would throw.
    std::wstring help = exe;
    help.replace(help.rfind(L'.'), std::wstring::npos, L".html");
    EXPECT_EQ(ui::Application->HelpFile, help);
}

TEST_F(MainFormTest, MenusHoldTheirItemsInOrder) {
    const struct { HMENU menu; std::vector<std::wstring> items; } menus[] = {
        {GetMenu(form->Handle()), {L"&Файл", L"&Правка", L"&Вид", L"&Справка"}},
        {form->FileMenu->SubMenu(), {L"&Удалить", L"-", L"&Закрыть"}},
        {form->EditMenu->SubMenu(),
         {L"До&бавить файл", L"Добавить &папку", L"-", L"&Удалить файл из списка", L"Удалит&ь папку из списка", L"-",
          L"О&чистить список файлов"}},
        {form->ViewMenu->SubMenu(),
         {L"&Крупные значки", L"&Мелкие значки", L"Спис&ок", L"&Таблица", L"-", L"&Упорядочить значки"}},
        {form->item_Arrange->SubMenu(),
         {L"по &имени", L"по &типу", L"по ра&змеру", L"по дате &создания", L"по дате последнего &изменения",
          L"по дате последно&го доступа", L"по &атрибутам", L"по имени &папки"}},
        {form->HelpMenu->SubMenu(), {L"&Вызов справки", L"-", L"&О программе"}},
        {form->PopupMenu1.Handle(),
         {L"До&бавить файл", L"Добавить &папку", L"-", L"&Удалить файл из списка", L"Удалит&ь папку из списка", L"-",
          L"О&чистить список файлов"}},
    };
    for (auto& m : menus) {
        // An ASSERT, not an EXPECT: the loop below walks the positions of the expected list, which
        // only match the menu's when both have the same length.
        ASSERT_EQ(GetMenuItemCount(m.menu), int(m.items.size()));
        for (UINT i = 0; i < m.items.size(); ++i) {
            SCOPED_TRACE(ui::WideToUtf8(m.items[i]));
            MENUITEMINFOW mi{};
            // GetMenuItemInfoW needs the structure's size set before the call, and TRUE in its
            // third argument makes i a position instead of a command.
            mi.cbSize = sizeof mi;
            mi.fMask = MIIM_FTYPE;
            GetMenuItemInfoW(m.menu, i, TRUE, &mi);
            bool separator = (mi.fType & MFT_SEPARATOR) != 0;
            // A dash in the expected list stands for a separator. It is compared by type, and the
            // text is checked only for real items, as a separator has none to compare.
            EXPECT_EQ(separator, m.items[i] == L"-");
            if (!separator) {
                EXPECT_EQ(MenuText(m.menu, i), m.items[i]);
            }
        }
    }
    // The four views are one radio group, the details view checked after a first start.
    for (ui::TMenuItem* i : {form->item_ViewIcons, form->item_ViewSmallIcons, form->item_ViewList}) {
        EXPECT_TRUE(i->RadioItem);
        EXPECT_FALSE(MenuChecked(i));
    }
    EXPECT_TRUE(MenuChecked(form->item_ViewDetails));
    EXPECT_EQ(form->item_Delete->Hint, L"Move selected objects to Recycle Bin.");
    EXPECT_EQ(form->item_ClearList->Hint, L"Remove all items from file list.");
}

TEST_F(MainFormTest, CommandsAreEnabledByRowsAndSelection) {
    TMainForm* f = form;
    // Brings the menus up to date as opening them would, then reads seven items in the order of
    // the column heads below. The always-enabled items are checked inside, so that check runs
    // again for the empty list, for rows without a selection and for a selected row.
    auto state = [&] {
        OpenMenu(f, f->FileMenu);
        OpenMenu(f, f->EditMenu);
        SendMessageW(f->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(f->PopupMenu1.Handle()), 0);
        // Called directly with the menu as its sender, since no popup menu is really shown in this
        // test.
        f->PopupMenu1Popup(&f->PopupMenu1);
        std::vector<bool> s;
        for (ui::TMenuItem* i : {f->item_Delete, f->item_RemoveFile, f->item_RemoveFolder, f->item_ClearList,
                                 f->pitem_RemoveFile, f->pitem_RemoveFolder, f->pitem_ClearList})
            s.push_back(MenuEnabled(i));
        // Never disabled, whatever the list holds.
        for (ui::TMenuItem* i : {f->item_Close, f->item_AddFile, f->item_AddFolder, f->pitem_AddFile,
                                 f->pitem_AddFolder, f->item_ViewIcons, f->item_Contents, f->item_About})
            EXPECT_TRUE(MenuEnabled(i));
        return s;
    };
    //                         Delete RemoveFile RemoveFolder Clear pRemoveFile pRemoveFolder pClear
    EXPECT_EQ(state(), (std::vector<bool>{false, false, false, false, false, false, false})) << "empty list";
    AddRows(f, 2);
    EXPECT_EQ(state(), (std::vector<bool>{false, false, false, true, false, false, true})) << "rows, no selection";
    // The selection alone makes the difference between the last two states: the clear commands
    // needed only rows, the delete and remove commands need a selected one.
    f->lvFiles->SetSelected(f->lvFiles->Items[1]);
    gui::Drain();
    EXPECT_EQ(state(), (std::vector<bool>{true, true, true, true, true, true, true})) << "a selected row";
    // Toolbar buttons are never disabled.
    for (int i = 0; i < f->ToolBar1->ButtonCount(); ++i)
        EXPECT_TRUE(SendMessageW(f->ToolBar1->Handle(), TB_ISBUTTONENABLED, f->ToolBar1->Buttons(i)->Command(), 0));
}

TEST_F(MainFormTest, ViewsStayInStepBetweenToolbarAndMenu) {
    TMainForm* f = form;
    // The order matters: expectView and the loop below use the index into this table, and 3 is the
    // details view.
    const struct { ui::TToolButton* button; ui::TMenuItem* item; DWORD style; } views[] = {
        {f->btnIcons, f->item_ViewIcons, LVS_ICON},
        {f->btnSmallIcons, f->item_ViewSmallIcons, LVS_SMALLICON},
        {f->btnList, f->item_ViewList, LVS_LIST},
        {f->btnDetails, f->item_ViewDetails, LVS_REPORT},
    };
    // Checks the three places that show the view: the list's window style, the toolbar buttons and
    // the menu marks. Each of the four entries is compared with j == k, so a second button left
    // down fails as surely as a missing one.
    auto expectView = [&](size_t k) {
        // The view type is a small field within the style, so the other style bits are masked off
        // before comparing.
        DWORD style = DWORD(GetWindowLongW(f->lvFiles->Handle(), GWL_STYLE)) & LVS_TYPEMASK;
        EXPECT_EQ(style, views[k].style);
        for (size_t j = 0; j < 4; ++j) {
            EXPECT_EQ(views[j].button->Down(), j == k) << "button " << j;
            EXPECT_EQ(MenuChecked(views[j].item), j == k) << "menu item " << j;
        }
    };
    expectView(3);  // first start: details
    for (size_t k = 0; k < 4; ++k) {
        // From the toolbar, as a click of the user sends it.
        SendMessageW(f->ToolBar1->Handle(), TB_CHECKBUTTON, views[k].button->Command(), TRUE);
        // TB_CHECKBUTTON changes only the button's look and notifies nobody, so the command is
        // sent by hand to the toolbar's parent, with the toolbar's handle in lParam as for a
        // control.
        SendMessageW(GetParent(f->ToolBar1->Handle()), WM_COMMAND, MAKEWPARAM(views[k].button->Command(), BN_CLICKED),
                     reinterpret_cast<LPARAM>(f->ToolBar1->Handle()));
        expectView(k);
        // From the menu.
        size_t m = (k + 2) % 4;
        // m lies two places from k: 0, 1, 2, 3 give 2, 3, 0, 1. It therefore differs from the view
        // just set and from the next k, so each of these switches is a real change.
        SendMessageW(f->Handle(), WM_COMMAND, MAKEWPARAM(views[m].item->Command(), 0), 0);
        expectView(m);
        // The view in effect chosen again changes nothing.
        SendMessageW(f->Handle(), WM_COMMAND, MAKEWPARAM(views[m].item->Command(), 0), 0);
        // Opening the menu gives its handler a chance to run, and the marks must still be right
        // afterwards.
        OpenMenu(f, f->ViewMenu);
        expectView(m);
    }
}

TEST_F(MainFormTest, StatusLineCountsRowsAndShowsHints) {
    TMainForm* f = form;
    AddRows(f, 3);
    // Rows reach the control in batches; Flush hands over what is still waiting, so the count in
    // the panel is the final one.
    f->lvFiles->Flush();
    EXPECT_EQ(PanelText(f->SB, 0), L"Объектов: 3");
    SendMessageW(f->Handle(), WM_COMMAND, MAKEWPARAM(f->item_ClearList->Command(), 0), 0);
    gui::Drain();
    EXPECT_EQ(f->lvFiles->Items.Count(), 0);
    // The list keeps its rows itself and the control only holds a count, so both are checked: one
    // could be cleared while the other still shows old rows.
    EXPECT_EQ(ListView_GetItemCount(f->lvFiles->Handle()), 0);
    EXPECT_EQ(PanelText(f->SB, 0), L"Объектов: 0");

    // The pointer over a toolbar button shows its hint; leaving the bar clears it.
    RECT r;
    // TB_GETRECT takes the button's command, not its index, and answers in the toolbar's client
    // coordinates, which are also what WM_MOUSEMOVE expects.
    SendMessageW(f->ToolBar1->Handle(), TB_GETRECT, f->btnRemoveDir->Command(), reinterpret_cast<LPARAM>(&r));
    // Five pixels in from the corner lies inside the button. The message is sent, not posted, so
    // the hint can be read on the next line.
    SendMessageW(f->ToolBar1->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(r.left + 5, r.top + 5));
    EXPECT_EQ(PanelText(f->SB, 2), L"Удалить папку из списка");
    SendMessageW(f->ToolBar1->Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(PanelText(f->SB, 2), L"");

    // A highlighted menu item with a hint shows it; one without shows nothing.
    HMENU file = f->FileMenu->SubMenu();
    // WM_MENUSELECT carries the command in the low word, the flags in the high word and the menu's
    // handle in lParam.
    SendMessageW(f->Handle(), WM_MENUSELECT, MAKEWPARAM(f->item_Delete->Command(), MF_HILITE),
                 reinterpret_cast<LPARAM>(file));
    EXPECT_EQ(PanelText(f->SB, 2), L"Move selected objects to Recycle Bin.");
    // Comes after an item with a hint on purpose: an empty panel now proves that the old hint was
    // cleared, not merely that none was set.
    SendMessageW(f->Handle(), WM_MENUSELECT, MAKEWPARAM(f->item_Close->Command(), MF_HILITE),
                 reinterpret_cast<LPARAM>(file));
    EXPECT_EQ(PanelText(f->SB, 2), L"");
    SendMessageW(f->Handle(), WM_MENUSELECT, MAKEWPARAM(f->item_ClearList->Command(), MF_HILITE),
                 reinterpret_cast<LPARAM>(f->EditMenu->SubMenu()));
    EXPECT_EQ(PanelText(f->SB, 2), L"Remove all items from file list.");
    // Flags of 0xFFFF with a null menu handle are how Windows reports that the menu has closed.
    // The hint of the item before must go with it.
    SendMessageW(f->Handle(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(PanelText(f->SB, 2), L"");
}

TEST_F(MainFormTest, EnterOnTheFileListClicksStartStop) {
    int clicks = 0;
    // The counter takes the place of the button's handler, so Enter is counted and starts no run.
    // It is a local captured by reference, so the handler must not be called once the test body
    // has ended.
    form->btnStartStop->OnClick = [&](ui::TObject*) { ++clicks; };
    ShowWindow(form->Handle(), SW_SHOW);
    SetForegroundWindow(form->Handle());
    AddRows(form, 1);
    form->lvFiles->SetFocus();
    gui::Drain();
    // Without the focus on the list, the key below would test something else, so the test stops
    // here.
    ASSERT_EQ(GetFocus(), form->lvFiles->Handle());
    // Posted so that the key passes through the message loop; a sent one would go straight to the
    // list's window procedure and skip whatever the loop does with Enter.
    PostMessageW(form->lvFiles->Handle(), WM_KEYDOWN, VK_RETURN, 1);
    gui::Drain();
    EXPECT_EQ(clicks, 1);
}

TEST_F(MainFormTest, CloseCommandWaitsForTheRunToEnd) {
    // Read up front, so the last check can ask Windows about the window without touching the form
    // after it has closed.
    HWND h = form->Handle();
    // The flag is set by hand, so no files or running change are needed to test the waiting.
    form->FIdle = false;  // as during a change run
    SendMessageW(h, WM_COMMAND, MAKEWPARAM(form->item_Close->Command(), 0), 0);
    gui::Drain();
    EXPECT_FALSE(ui::Application->Terminated());
    EXPECT_NE(ui::Application->MainForm(), nullptr);

    form->FIdle = true;
    SendMessageW(h, WM_COMMAND, MAKEWPARAM(form->item_Close->Command(), 0), 0);
    // The loop is entered only after the second close command and has to end by itself; if the
    // command were still held back, Run would not return and the test would hang.
    ui::Application->Run();
    EXPECT_FALSE(IsWindow(h));
}

} // namespace
