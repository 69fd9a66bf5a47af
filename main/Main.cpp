// The main window: controls, start-up and shutdown, texts, hints, help, views and menu enabling.
#include "main/Main.h"

#include <shellapi.h>
#include <shlobj.h>

#include "about/About.h"
#include "main/FileRows.h"
#include "rtl/SysUtils.h"
#include "texts/MsgStr.h"
#include "ui/Application.h"
#include "utils/TamroUtils.h"

// Builds the main window and answers its menus, toolbar and messages. The constructor makes the
// controls, the menus and the search, then fires OnCreate, so FormCreate finds the widgets in
// place when it loads the settings and applies the texts. Menu, popup and toolbar items share
// their click handlers, which work on lvFiles and its selected row. The menu handlers work out
// ticks and enabling afresh from the list's state. On the way out the destructor ends the search
// first and then lets FormDestroy save the settings while the members still exist.
TMainForm* MainForm = nullptr;

using ui::TAlign;
using ui::TObject;

namespace {

// The program's own path with another extension.
std::wstring ProgramPathWithExt(const wchar_t* ext) {
    // A dot counts only after the last separator, so a dotted folder is never cut. With ".ini",
    // "C:\apps\tool.exe" gives "C:\apps\tool.ini", while "C:\my.apps\tool" has its last dot before
    // the last slash and becomes "C:\my.apps\tool.ini".
    std::wstring path = rtl::ProgramFileName();
    auto slash = path.find_last_of(L"\\/:");
    auto dot = path.find_last_of(L'.');
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) path.resize(dot);
    return path + ext;
}

} // namespace

// A hint may hold a short and a long text parted by a bar. Only the first bar splits: "Add|Adds a
// file" gives "Adds a file", "a|b|c" gives "b|c", and "Add|" gives an empty text. Without a bar
// the whole hint is returned.
std::wstring GetLongHint(const std::wstring& hint) {
    auto bar = hint.find(L'|');
    return bar == std::wstring::npos ? hint : hint.substr(bar + 1);
}

// Laid out at 527 x 381, but the system chooses the first size as it chooses the place.
TMainForm::TMainForm() : ui::TForm(CW_USEDEFAULT, CW_USEDEFAULT) {
    // The window only borrows the font handle, so FFormFont has to live as long as the window uses
    // it. FALSE asks for no redraw.
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FFormFont.Handle()), FALSE);
    CreateControls();
    CreateMenus();
    CreateSearch();
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    // Fired only after the three Create calls, because FormCreate reaches ApplyTexts, which
    // dereferences nearly every control and menu item. Fired earlier, it would meet null or unset
    // pointers.
    ui::Application->Guard([&] { ui::Fire(OnCreate, this); });
}

// C++ destroys this class's members before the base destructor runs. If the release were left to
// the base, FormDestroy would find FIniFile and the other members already gone.
TMainForm::~TMainForm() {
    VelFind1.reset();  // a running search ends here, silenced: its handlers use windows that may be gone
    // OnDestroy must run while this object is still whole.
    Release();
}

// Turns a member function into an event handler. The result holds a bare pointer to the form, so
// it must not be fired after the form is destroyed. It fits only events that pass nothing but the
// sender.
ui::TNotifyEvent TMainForm::on(void (TMainForm::*handler)(TObject*)) {
    return [this, handler](TObject* sender) { (this->*handler)(sender); };
}

void TMainForm::CreateControls() {

    Bevel1 = Make<ui::TBevel>();
    Bevel1->SetHeight(2);
    Bevel1->SetAlign(TAlign::alTop);

    paButtons = Make<ui::TPanel>();
    paButtons->SetWidth(79);
    paButtons->SetAlign(TAlign::alRight);
    btnStartStop = paButtons->Make<ui::TButton>(BS_DEFPUSHBUTTON);
    btnStartStop->SetBounds(2, 25, 72, 23);
    btnStartStop->OnClick = on(&TMainForm::btnStartStopClick);
    DefaultButton = btnStartStop;
    Animate1 = paButtons->Make<ui::TAnimate>();
    Animate1->SetBounds(15, 60, 48, 45);
    Animate1->OpenResource(L"FIND_ANIMATION");
    Animate1->StopFrame = 8;
    StatusBar1 = paButtons->Make<ui::TStatusBar>();
    StatusBar1->SetHeight(19);
    StatusBar1->SetAlign(TAlign::alBottom);
    StatusBar1->AddPanel(50, false);

    Panel2 = Make<ui::TPanel>();
    Panel2->SetPadding(5);
    Panel2->SetAlign(TAlign::alClient);
    // Pages are later addressed by number: ApplyTexts gives pages 0, 1 and 2 their captions and
    // FormCreate opens page 0. The order of the AddPage calls below is therefore fixed.
    pcTamro = Panel2->Make<ui::TPageControl>();
    pcTamro->SetAlign(TAlign::alClient);

    // Page 0: the file list.
    tsFiles = pcTamro->AddPage();
    ToolBar1 = tsFiles->Make<ui::TToolBar>();
    ToolBar1->SetHeight(24);
    ToolBar1->SetAlign(TAlign::alTop);
    ToolBar1->SetImages(&ilNormal);
    using K = ui::TToolButton;
    // The number is the image's place in ilNormal, which is still empty here. LoadToolbarImages
    // later adds five command images as 0 to 4 and four view images as 5 to 8, in the order of
    // these buttons. An image added in the middle of that list shifts the numbers after it.
    btnAddFiles = ToolBar1->AddButton(K::tbsButton, 0);
    btnAddDir = ToolBar1->AddButton(K::tbsButton, 1);
    btnSep1 = ToolBar1->AddButton(K::tbsSeparator);
    btnRemoveFile = ToolBar1->AddButton(K::tbsButton, 2);
    btnRemoveDir = ToolBar1->AddButton(K::tbsButton, 3);
    ToolButton4 = ToolBar1->AddButton(K::tbsSeparator);
    btnDelete = ToolBar1->AddButton(K::tbsButton, 4);
    ToolButton1 = ToolBar1->AddButton(K::tbsSeparator);
    // The four view buttons form one group. SetView presses one of them and lifts none of the
    // others, so it leans on the grouping to keep a single button down.
    btnIcons = ToolBar1->AddButton(K::tbsCheck, 5, true);
    btnSmallIcons = ToolBar1->AddButton(K::tbsCheck, 6, true);
    btnList = ToolBar1->AddButton(K::tbsCheck, 7, true);
    btnDetails = ToolBar1->AddButton(K::tbsCheck, 8, true);
    btnAddFiles->OnClick = on(&TMainForm::item_AddFileClick);
    btnAddDir->OnClick = on(&TMainForm::item_AddFolderClick);
    btnRemoveFile->OnClick = on(&TMainForm::item_RemoveFileClick);
    btnRemoveDir->OnClick = on(&TMainForm::item_RemoveFolderClick);
    btnDelete->OnClick = on(&TMainForm::item_DeleteClick);
    btnIcons->OnClick = on(&TMainForm::item_ViewIconsClick);
    btnSmallIcons->OnClick = on(&TMainForm::item_ViewSmallIconsClick);
    btnList->OnClick = on(&TMainForm::item_ViewListClick);
    btnDetails->OnClick = on(&TMainForm::item_ViewDetailsClick);

    lvFiles = tsFiles->Make<ui::TListView>();
    lvFiles->SetAlign(TAlign::alClient);
    lvFiles->SetViewStyle(ui::TViewStyle::vsReport);
    using A = ui::TAlignment;
    // The order is the name followed by TFileSubItem: size, type, the three times, attributes,
    // folder. Sorting and captions go by these positions, so a column moved here has to move in
    // the enum, in BuildRow and in the column numbers of the sort commands too.
    const struct { int width; A align; } columns[] = {{200, A::taLeftJustify}, {55, A::taRightJustify},
                                                      {51, A::taLeftJustify},  {102, A::taLeftJustify},
                                                      {102, A::taLeftJustify}, {69, A::taLeftJustify},
                                                      {45, A::taRightJustify}, {200, A::taLeftJustify}};
    for (auto& c : columns) lvFiles->Columns.Add(L"", c.width, c.align);
    // These events carry more than the sender, so they are bound by lambdas instead of on().
    lvFiles->OnChange = [this](TObject* s, ui::TListItem* i, ui::TItemChange c) { lvFilesChange(s, i, c); };
    lvFiles->OnColumnClick = [this](TObject* s, int c) { lvFilesColumnClick(s, c); };
    lvFiles->OnCompare = [this](TObject* s, ui::TListItem* a, ui::TListItem* b, int d, int& r) {
        lvFilesCompare(s, a, b, d, r);
    };
    lvFiles->OnDeletion = [this](TObject* s, ui::TListItem* i) { lvFilesDeletion(s, i); };
    // Has to come before the first row: a row's sort numbers are made when its texts are set.
    // Without the makers, lvFilesColumnClick finds no key slot for a size or date column and
    // throws.
    SetSortKeyMakers();
    // The popup menu is still empty here. Only its address is given, and CreateMenus fills it
    // later.
    lvFiles->PopupMenu = &PopupMenu1;

    SB = tsFiles->Make<ui::TStatusBarPro>();
    SB->SetHeight(20);
    SB->SetAlign(TAlign::alBottom);
    SB->SetFont(FFormFont.Handle());
    // Panel 0 shows the row count and panel 2 the hint. Panel 1 is only the ground for the
    // progress bar: it runs from 100 to 204, and the bar starts at 102 and is 102 wide, so it ends
    // at 204 as well. A change to either of the first two widths means moving the bar.
    SB->AddPanel(100, true);
    SB->AddPanel(104, false);
    SB->AddPanel(50, true);
    PB = SB->Make<ui::TProgressBar>();
    PB->SetBounds(102, 2, 102, 18);

    // Page 1: the parameters of a run.
    tsParameters = pcTamro->AddPage();
    Panel3 = tsParameters->Make<ui::TPanel>();
    Panel3->SetWidth(4);
    Panel3->SetAlign(TAlign::alLeft);
    Panel4 = tsParameters->Make<ui::TPanel>();
    Panel4->SetWidth(4);
    Panel4->SetAlign(TAlign::alRight);
    Panel1 = tsParameters->Make<ui::TPanel>();
    Panel1->SetAlign(TAlign::alClient);

    gbDateTime = Panel1->Make<ui::TGroupBox>();
    gbDateTime->SetHeight(136);
    gbDateTime->SetAlign(TAlign::alTop);
    rbSetSelectedDate = gbDateTime->Make<ui::TRadioButton>();
    rbSetSelectedDate->SetBounds(10, 20, 196, 17);
    dtpDate = gbDateTime->Make<ui::TDateTimePicker>(ui::TDateTimePicker::dtkDate);
    dtpDate->SetBounds(29, 40, 221, 21);
    dtpDate->SetCalColor(MCSC_TITLETEXT, GetSysColor(COLOR_BTNHIGHLIGHT));
    dtpDate->SetCalColor(MCSC_MONTHBK, GetSysColor(COLOR_BTNHIGHLIGHT));
    dtpTime = gbDateTime->Make<ui::TDateTimePicker>(ui::TDateTimePicker::dtkTime);
    dtpTime->SetBounds(255, 40, 76, 21);
    btnToday = gbDateTime->Make<ui::TButton>();
    btnToday->SetBounds(337, 39, 72, 23);
    rbSetNewestDate = gbDateTime->Make<ui::TRadioButton>();
    rbSetNewestDate->SetBounds(10, 70, 241, 17);
    rbSetOldestDate = gbDateTime->Make<ui::TRadioButton>();
    rbSetOldestDate->SetBounds(10, 90, 241, 17);
    rbDonNotChangeDate = gbDateTime->Make<ui::TRadioButton>();
    rbDonNotChangeDate->SetBounds(10, 110, 241, 17);
    rbSetSelectedDate->SetChecked(true);
    rbSetNewestDate->SetEnabled(false);
    rbSetOldestDate->SetEnabled(false);

    Panel5 = Panel1->Make<ui::TPanel>();
    Panel5->SetHeight(2);
    Panel5->SetAlign(TAlign::alTop);

    gbAttr = Panel1->Make<ui::TGroupBox>();
    gbAttr->SetHeight(111);
    gbAttr->SetAlign(TAlign::alTop);
    rbSetAttr = gbAttr->Make<ui::TRadioButton>();
    rbSetAttr->SetBounds(10, 20, 111, 17);
    cbReadOnly = gbAttr->Make<ui::TCheckBox>();
    cbReadOnly->SetBounds(29, 40, 110, 17);
    cbHidden = gbAttr->Make<ui::TCheckBox>();
    cbHidden->SetBounds(145, 40, 110, 17);
    cbArchive = gbAttr->Make<ui::TCheckBox>();
    cbArchive->SetBounds(29, 60, 110, 17);
    cbSystem = gbAttr->Make<ui::TCheckBox>();
    cbSystem->SetBounds(145, 60, 110, 17);
    rbNotChangeAttr = gbAttr->Make<ui::TRadioButton>();
    rbNotChangeAttr->SetBounds(10, 85, 141, 17);
    cbArchive->SetChecked(true);
    rbNotChangeAttr->SetChecked(true);
    // The boxes start greyed because "do not change" is the chosen option. The tick in cbArchive
    // stays beneath the grey as the preset for when the boxes are enabled.
    for (ui::TCheckBox* cb : {cbReadOnly, cbHidden, cbArchive, cbSystem}) cb->SetEnabled(false);

    // Handlers are bound once the start state is laid out.
    btnToday->OnClick = on(&TMainForm::btnTodayClick);
    // With no handler bound until now, the SetChecked calls above could not set off the enabling
    // logic while the groups were half built.
    rbSetSelectedDate->OnClick = on(&TMainForm::rbSetSelectedDateClick);
    rbSetNewestDate->OnClick = on(&TMainForm::rbSetNewestDateClick);
    rbSetOldestDate->OnClick = on(&TMainForm::rbSetOldestDateClick);
    rbDonNotChangeDate->OnClick = on(&TMainForm::rbDonNotChangeDateClick);
    rbSetAttr->OnClick = on(&TMainForm::rbSetAttrClick);
    rbNotChangeAttr->OnClick = on(&TMainForm::rbNotChangeAttrClick);

    // Page 2: settings.
    tsSettings = pcTamro->AddPage();
    // The sort reads this box at the moment a column is clicked, and only for the name column. A
    // changed tick therefore shows at the next sort by name, not at once.
    cbSortWithFolderName = tsSettings->Make<ui::TCheckBox>();
    cbSortWithFolderName->SetBounds(8, 8, 380, 17);

    SetActiveControl(pcTamro);
}

void TMainForm::CreateMenus() {
    // Each item made with this text needs its own SetCaption in ApplyTexts, or it goes on showing
    // the question mark.
    const std::wstring q = L"?";  // until the texts are applied

    FileMenu = MainMenu1.Add(q, on(&TMainForm::FileMenuClick));
    item_Delete = FileMenu->Add(q, on(&TMainForm::item_DeleteClick));
    item_Delete->Hint = L"Move selected objects to Recycle Bin.";
    N2 = FileMenu->AddSeparator();
    item_Close = FileMenu->Add(q, on(&TMainForm::file_Close));

    EditMenu = MainMenu1.Add(q, on(&TMainForm::EditMenuClick));
    item_AddFile = EditMenu->Add(q, on(&TMainForm::item_AddFileClick));
    item_AddFolder = EditMenu->Add(q, on(&TMainForm::item_AddFolderClick));
    N1 = EditMenu->AddSeparator();
    item_RemoveFile = EditMenu->Add(q, on(&TMainForm::item_RemoveFileClick));
    item_RemoveFolder = EditMenu->Add(q, on(&TMainForm::item_RemoveFolderClick));
    N3 = EditMenu->AddSeparator();
    item_ClearList = EditMenu->Add(q, on(&TMainForm::item_ClearListClick));
    item_ClearList->Hint = L"Remove all items from file list.";

    ViewMenu = MainMenu1.Add(q, on(&TMainForm::ViewMenuClick));
    item_ViewIcons = ViewMenu->Add(q, on(&TMainForm::item_ViewIconsClick));
    item_ViewSmallIcons = ViewMenu->Add(q, on(&TMainForm::item_ViewSmallIconsClick));
    item_ViewList = ViewMenu->Add(q, on(&TMainForm::item_ViewListClick));
    item_ViewDetails = ViewMenu->Add(q, on(&TMainForm::item_ViewDetailsClick));
    // SetView and ViewMenuClick tick one item and clear none, so they rely on the shared radio
    // group to drop the previous tick. None is ticked yet, although the list already stands in
    // report view.
    for (ui::TMenuItem* i : {item_ViewIcons, item_ViewSmallIcons, item_ViewList, item_ViewDetails}) {
        i->RadioItem = true;
        i->GroupIndex = 1;
        i->SetChecked(false);
    }
    item_VMSep0 = ViewMenu->AddSeparator();
    item_Arrange = ViewMenu->Add(q);
    // Each of these acts like a click on a column header, so choosing the same one twice turns the
    // order round. The menu lists type before size, but the columns run the other way: size is 1
    // and type is 2.
    item_ByName = item_Arrange->Add(q, on(&TMainForm::item_ByNameClick));
    item_ByType = item_Arrange->Add(q, on(&TMainForm::item_ByTypeClick));
    item_BySize = item_Arrange->Add(q, on(&TMainForm::item_BySizeClick));
    item_ByCreated = item_Arrange->Add(q, on(&TMainForm::item_ByCreatedClick));
    item_ByModified = item_Arrange->Add(q, on(&TMainForm::item_ByModifiedClick));
    item_ByOpened = item_Arrange->Add(q, on(&TMainForm::item_ByOpenedClick));
    item_ByAttr = item_Arrange->Add(q, on(&TMainForm::item_ByAttrClick));
    item_ByFolder = item_Arrange->Add(q, on(&TMainForm::item_ByFolderClick));

    HelpMenu = MainMenu1.Add(q);
    item_Contents = HelpMenu->Add(q, on(&TMainForm::item_ContentsClick));
    N6 = HelpMenu->AddSeparator();
    item_About = HelpMenu->Add(q, on(&TMainForm::item_AboutClick));
    SetMenu(&MainMenu1);

    // The popup repeats the Edit menu's commands with the same handlers but with items of its own.
    // Captions and enabling therefore have to be set for both sets.
    pitem_AddFile = PopupMenu1.Add(q, on(&TMainForm::item_AddFileClick));
    pitem_AddFolder = PopupMenu1.Add(q, on(&TMainForm::item_AddFolderClick));
    N4 = PopupMenu1.AddSeparator();
    pitem_RemoveFile = PopupMenu1.Add(q, on(&TMainForm::item_RemoveFileClick));
    pitem_RemoveFolder = PopupMenu1.Add(q, on(&TMainForm::item_RemoveFolderClick));
    N5 = PopupMenu1.AddSeparator();
    pitem_ClearList = PopupMenu1.Add(q, on(&TMainForm::item_ClearListClick));
    PopupMenu1.OnPopup = on(&TMainForm::PopupMenu1Popup);
    AddMenu(&PopupMenu1);
}

// --- start-up and shutdown ---

void TMainForm::FormCreate(TObject*) {
    SetCaption(ui::Application->Title());
    // The application object keeps this lambda, which points at the form, so FormDestroy has to
    // take it back.
    ui::Application->OnHint = [this](TObject* s) { ShowHint(s); };
    ui::Application->HelpFile = ProgramPathWithExt(L".html");
    AttachSystemImages(lvFiles);
    // The list takes the user's font for icon titles. If the query fails it keeps the font it has.
    // FListFont stays a member because the list is given only the handle.
    LOGFONTW iconFont{};
    if (SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof iconFont, &iconFont, 0)) {
        FListFont = std::make_unique<ui::TFont>(iconFont);
        lvFiles->SetFont(FListFont->Handle());
    }
    // file_Close does nothing unless this is true, so it has to be set before the user can reach
    // the menu.
    FIdle = true;
    pcTamro->SetActivePageIndex(0);
    // The clock is read once for both pickers. Two reads around midnight could pair the old day
    // with the new day's time.
    SYSTEMTIME now;
    GetLocalTime(&now);
    dtpDate->SetDateTime(ui::SystemTimeToDateTime(now));
    dtpTime->SetDateTime(ui::SystemTimeToDateTime(now));
    LoadToolbarImages();
    DragAcceptFiles(Handle(), TRUE);
    // A name already in IniFileName wins; otherwise the settings lie beside the program under its
    // own name. The file object must exist before LoadSettings. LoadSettings in turn follows the
    // start values above, which would otherwise overwrite what it restores.
    FIniFile = std::make_unique<rtl::TIniFile>(IniFileName.empty() ? ProgramPathWithExt(L".ini") : IniFileName);
    LoadSettings();
    ApplyTexts();
}

void TMainForm::LoadToolbarImages() {
    HINSTANCE inst = GetModuleHandleW(nullptr);
    const COLORREF fuchsia = RGB(255, 0, 255);
    // Emptied first, so that a repeated call starts again at index 0 and the buttons' image
    // numbers still hold.
    ilNormal.Clear();
    for (const wchar_t* name : {L"TB_ADD_FILE", L"TB_ADD_FOLDER", L"TB_REMOVE_FILE", L"TB_REMOVE_FOLDER", L"TB_DELETE"}) {
        HBITMAP bmp = LoadBitmapW(inst, name);
        ilNormal.AddMasked(bmp, fuchsia);
        // LoadBitmapW leaves the handle to the caller, so each bitmap is deleted once the image
        // list has taken its picture.
        DeleteObject(bmp);
    }
    // The view images take the current system colours.
    COLORMAP map[] = {{RGB(255, 0, 0), GetSysColor(COLOR_HIGHLIGHT)},
                      {RGB(255, 255, 255), GetSysColor(COLOR_BTNHIGHLIGHT)},
                      {RGB(192, 192, 192), GetSysColor(COLOR_BTNFACE)},
                      {RGB(128, 128, 128), GetSysColor(COLOR_BTNSHADOW)},
                      {RGB(0, 0, 0), GetSysColor(COLOR_BTNTEXT)}};
    for (const wchar_t* name : {L"TB_LIST_1", L"TB_LIST_2", L"TB_LIST_3", L"TB_LIST_4"}) {
        // The cast hands a resource name to a parameter typed as a number. The 5 is the count of
        // entries in map and must grow with it. Fuchsia is not among the mapped colours, so it
        // comes through unchanged and still serves as the mask, while a pixel of 192, 192, 192
        // turns into the button face colour.
        HBITMAP bmp = CreateMappedBitmap(inst, reinterpret_cast<INT_PTR>(name), 0, map, 5);
        ilNormal.AddMasked(bmp, fuchsia);
        DeleteObject(bmp);
    }
    // Redraw the buttons with their images.
    InvalidateRect(ToolBar1->Handle(), nullptr, TRUE);
}

void TMainForm::AttachSystemImages(ui::TListView* ListView) {
    // With SHGFI_SYSICONINDEX the shell returns its own system image list, which is lent and must
    // not be destroyed. The path only serves to ask for it. No SHGFI_ICON is passed, so info holds
    // no icon to free. One icon index fits both lists, which is why a row needs a single
    // ImageIndex for small and large views alike.
    SHFILEINFOW info{};
    auto small = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    ListView->SetImageList(LVSIL_SMALL, small);
    auto large = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX));
    ListView->SetImageList(LVSIL_NORMAL, large);
}

void TMainForm::ApplyTexts() {
    using namespace MsgStr;
    btnStartStop->SetCaption(LoadStr(sStart));
    btnToday->SetCaption(LoadStr(sNow));
    pcTamro->Pages(0)->SetCaption(LoadStr(sFilesPage));
    pcTamro->Pages(1)->SetCaption(LoadStr(sParametersPage));
    pcTamro->Pages(2)->SetCaption(LoadStr(sSettingsPage));
    // The eight heading strings must have consecutive ids in column order: column 0 takes
    // sColName, column 7 takes sColName + 7.
    for (int i = 0; i < 8; ++i) lvFiles->Columns[i]->SetCaption(LoadStr(sColName + unsigned(i)));
    // The zero is fixed, which is right at start-up while the list is empty. Called with rows
    // present, this would show a wrong count until the next WriteObjectCount.
    SB->SetPanelText(0, ObjectCountText(0));
    gbDateTime->SetCaption(LoadStr(sDateTimeGroup));
    rbSetSelectedDate->SetCaption(LoadStr(sSetSelectedDate));
    rbSetNewestDate->SetCaption(LoadStr(sSetNewestDate));
    rbSetOldestDate->SetCaption(LoadStr(sSetOldestDate));
    rbDonNotChangeDate->SetCaption(LoadStr(sDoNotChange));
    gbAttr->SetCaption(L" " + LoadStr(sColAttr) + L" ");
    rbSetAttr->SetCaption(LoadStr(sSetAttr));
    cbArchive->SetCaption(LoadStr(sArchive));
    cbHidden->SetCaption(LoadStr(sHidden));
    cbReadOnly->SetCaption(LoadStr(sReadOnly));
    cbSystem->SetCaption(LoadStr(sSystem));
    rbNotChangeAttr->SetCaption(LoadStr(sDoNotChange));
    cbSortWithFolderName->SetCaption(LoadStr(sSortWithFolderName));
    OpenDlg.Filter = LoadStr(sOpenFilter);

    FileMenu->SetCaption(LoadStr(sFileMenu));
    item_Delete->SetCaption(LoadStr(sDelete));
    item_Close->SetCaption(LoadStr(sClose));
    EditMenu->SetCaption(LoadStr(sEditMenu));
    item_AddFile->SetCaption(LoadStr(sAddFile));
    item_AddFolder->SetCaption(LoadStr(sAddFolder));
    item_RemoveFile->SetCaption(LoadStr(sRemoveFile));
    item_RemoveFolder->SetCaption(LoadStr(sRemoveFolder));
    item_ClearList->SetCaption(LoadStr(sClearList));

    pitem_AddFile->SetCaption(LoadStr(sAddFile));
    pitem_AddFolder->SetCaption(LoadStr(sAddFolder));
    pitem_RemoveFile->SetCaption(LoadStr(sRemoveFile));
    pitem_RemoveFolder->SetCaption(LoadStr(sRemoveFolder));
    pitem_ClearList->SetCaption(LoadStr(sClearList));

    ViewMenu->SetCaption(LoadStr(sViewMenu));
    item_ViewIcons->SetCaption(LoadStr(sViewIcons));
    item_ViewSmallIcons->SetCaption(LoadStr(sViewSmallIcons));
    item_ViewList->SetCaption(LoadStr(sViewList));
    item_ViewDetails->SetCaption(LoadStr(sViewDetails));
    item_Arrange->SetCaption(LoadStr(sArrange));
    item_ByName->SetCaption(LoadStr(sByName));
    item_BySize->SetCaption(LoadStr(sBySize));
    item_ByType->SetCaption(LoadStr(sByType));
    item_ByCreated->SetCaption(LoadStr(sByCreated));
    item_ByModified->SetCaption(LoadStr(sByModified));
    item_ByOpened->SetCaption(LoadStr(sByOpened));
    item_ByAttr->SetCaption(LoadStr(sByAttr));
    item_ByFolder->SetCaption(LoadStr(sByFolder));

    HelpMenu->SetCaption(LoadStr(sHelpMenu));
    item_Contents->SetCaption(LoadStr(sHelpContents));
    item_About->SetCaption(LoadStr(sAboutMenu));

    // The hints reuse the menu captions, so the hotkey mark is taken out: it has a use in a menu
    // but would only be a stray sign in a hint.
    btnAddFiles->Hint = StripHotkey(LoadStr(sAddFile));
    btnAddDir->Hint = StripHotkey(LoadStr(sAddFolder));
    btnRemoveFile->Hint = StripHotkey(LoadStr(sRemoveFile));
    btnRemoveDir->Hint = StripHotkey(LoadStr(sRemoveFolder));
    btnDelete->Hint = StripHotkey(LoadStr(sDelete));
    btnIcons->Hint = StripHotkey(LoadStr(sViewIcons));
    btnSmallIcons->Hint = StripHotkey(LoadStr(sViewSmallIcons));
    btnList->Hint = StripHotkey(LoadStr(sViewList));
    btnDetails->Hint = StripHotkey(LoadStr(sViewDetails));
}

void TMainForm::FormDestroy(TObject*) {
    // First: a settings file that cannot be written ends this handler early.
    if (ui::Application->OnHint) ui::Application->OnHint = nullptr;
    DragAcceptFiles(Handle(), FALSE);
    // Needs FIniFile, so the reset comes after it. If saving throws, the reset is skipped and the
    // unique_ptr frees the object along with the form's members.
    SaveSettings();
    FIniFile.reset();
}

void TMainForm::ShowHint(TObject*) {
    SB->SetPanelText(2, GetLongHint(ui::Application->Hint()));
}

// WMDropFiles releases the drop handle itself, even when it throws. A drop message must therefore
// end here: passed on to the base class, it would carry a handle that is no longer valid.
LRESULT TMainForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DROPFILES) {
        WMDropFiles(reinterpret_cast<HDROP>(wp));
        return 0;
    }
    return ui::TForm::WndProc(msg, wp, lp);
}

// --- commands ---

void TMainForm::file_Close(TObject*) {
    // While FIdle is false the command is ignored without a message.
    if (FIdle) Close();
}

void TMainForm::item_ContentsClick(TObject*) {
    // The help is an HTML page beside the program, opened by the shell's browser.
    ShellExecuteW(Handle(), L"open", ui::Application->HelpFile.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TMainForm::item_AboutClick(TObject*) {
    ShowAboutBox();
}

void TMainForm::SetView(ui::TViewStyle style, ui::TMenuItem* item, ui::TToolButton* button) {
    // Setting the current style again is skipped, but the menu item and the button are updated in
    // any case. Either of them may have started the command, and the other has to follow.
    if (lvFiles->ViewStyle() != style) lvFiles->SetViewStyle(style);
    item->SetChecked(true);
    button->SetDown(true);
}

void TMainForm::item_ViewIconsClick(TObject*) { SetView(ui::TViewStyle::vsIcon, item_ViewIcons, btnIcons); }
void TMainForm::item_ViewSmallIconsClick(TObject*) {
    SetView(ui::TViewStyle::vsSmallIcon, item_ViewSmallIcons, btnSmallIcons);
}
void TMainForm::item_ViewListClick(TObject*) { SetView(ui::TViewStyle::vsList, item_ViewList, btnList); }
void TMainForm::item_ViewDetailsClick(TObject*) { SetView(ui::TViewStyle::vsReport, item_ViewDetails, btnDetails); }

void TMainForm::ViewMenuClick(TObject*) {
    // The tick is taken from the list itself, because the style can be set without SetView.
    // CreateControls does so with vsReport, and CreateMenus leaves all four items unticked.
    switch (lvFiles->ViewStyle()) {
    case ui::TViewStyle::vsIcon: item_ViewIcons->SetChecked(true); break;
    case ui::TViewStyle::vsSmallIcon: item_ViewSmallIcons->SetChecked(true); break;
    case ui::TViewStyle::vsList: item_ViewList->SetChecked(true); break;
    case ui::TViewStyle::vsReport: item_ViewDetails->SetChecked(true); break;
    }
}

void TMainForm::FileMenuClick(TObject*) {
    // This greys only the menu item. The toolbar's delete button calls the same handler, which is
    // why item_DeleteClick checks the row count and the selection again.
    item_Delete->SetEnabled(lvFiles->Items.Count() > 0 && lvFiles->Selected());
}

void TMainForm::EditMenuClick(TObject*) {
    // Removing needs a selected row, clearing needs only some row: with three rows and none
    // selected, item_ClearList is enabled and the two remove items are grey. The add items are
    // left alone, as they work on an empty list too.
    bool rows = lvFiles->Items.Count() > 0;
    bool selected = rows && lvFiles->Selected();
    item_RemoveFile->SetEnabled(selected);
    item_RemoveFolder->SetEnabled(selected);
    item_ClearList->SetEnabled(rows);
}

void TMainForm::PopupMenu1Popup(TObject*) {
    // The same rules as in EditMenuClick, applied to the popup's own items. A change to one
    // belongs in the other, or the two menus will disagree.
    bool rows = lvFiles->Items.Count() > 0;
    bool selected = rows && lvFiles->Selected();
    pitem_RemoveFile->SetEnabled(selected);
    pitem_RemoveFolder->SetEnabled(selected);
    pitem_ClearList->SetEnabled(rows);
}
