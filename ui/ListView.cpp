/*
 * Keeps the rows of a list view in the program and lets the Windows control hold just a row count,
 * the selection and the focus, fetching texts by notification when it paints. Row and sub-item
 * setters record what changed in counters, a dirty range and a pending item; Flush later passes
 * that to the control and reports it through OnChange. Flush runs from the refresh timer, a posted
 * message, EndUpdate, and before queries or keys reach the control. Removing rows leaves the
 * control's positions stale until Flush, so the selected and focused rows are remembered by
 * pointer meanwhile. Row indexes are renumbered lazily.
 */
#include "ui/ListView.h"

#include <algorithm>
#include <numeric>

#include "rtl/Messages.h"
#include "rtl/StableSort.h"
#include "ui/Application.h"

namespace ui {

namespace {

// WndProc compares this id, so that other timers of the window still reach the default handler.
constexpr UINT_PTR kRefreshTimer = 0x4C56;  // 'LV'
constexpr UINT kSyncMessage = rtl::WM_TAMRO_LISTSYNC;

// Returns a static string, because callers pass the result on by const reference and a temporary
// would dangle.
const std::wstring& EmptyText() {
    static const std::wstring empty;
    return empty;
}

[[noreturn]] void IndexError(int i) {
    throw Exception(L"List index out of bounds (" + std::to_wstring(i) + L")");
}

// The position in this table is the numeric value of TViewStyle: SetViewStyle indexes it that way
// and ViewStyle casts the found position back, so the order must match the enum.
constexpr DWORD kViewStyles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};

int ColumnFormat(TAlignment a) {
    switch (a) {
    case TAlignment::taRightJustify: return LVCFMT_RIGHT;
    case TAlignment::taCenter: return LVCFMT_CENTER;
    default: return LVCFMT_LEFT;
    }
}

} // namespace

// --- TSubItems ---

const std::wstring& TSubItems::operator[](int i) const {
    // Reading past the end is allowed and gives an empty text, so rows may hold fewer texts than
    // there are columns.
    return i >= 0 && i < Count() ? FTexts[size_t(i)] : EmptyText();
}

void TSubItems::Add(const std::wstring& text) {
    FTexts.push_back(text);
    // The key is made before the row is reported as changed. The false below means that the row is
    // repainted without an OnChange.
    MakeKey(Count() - 1);
    FItem->FOwner->RowChanged(FItem, TItemChange::ctText, false);
}

// Grows the list as needed: with one text present, Set(3, x) makes four, and entries 1 to 3 first
// get keys from their empty texts. A negative index throws.
void TSubItems::Set(int i, const std::wstring& text) {
    if (i < 0) IndexError(i);
    if (i >= Count()) {
        const int from = Count();
        FTexts.resize(size_t(i) + 1);
        for (int k = from; k <= i; ++k) MakeKey(k);
    }
    // Growth alone needs no repaint, since a missing text already reads as empty.
    if (FTexts[size_t(i)] == text) return;
    FTexts[size_t(i)] = text;
    MakeKey(i);
    FItem->FOwner->RowChanged(FItem, TItemChange::ctText, false);
}

void TSubItems::Clear() {
    if (FTexts.empty()) return;
    FTexts.clear();
    FKeyMade = 0;
    FItem->FOwner->RowChanged(FItem, TItemChange::ctText, false);
}

// Keeps the sort key of a sub-item in step with its text. Bit number slot of FKeyMade tells
// whether FKeys[slot] is valid: slot 2 has mask 4. When the maker returns false the bit is
// cleared, so a key left from an earlier text does not count. Sub-items without a slot are
// skipped.
void TSubItems::MakeKey(int i) {
    const int slot = FItem->FOwner->KeySlot(i);
    if (slot < 0) return;
    const auto bit = std::uint8_t(1u << slot);
    const auto& maker = FItem->FOwner->FKeySlots[slot].Maker;
    if (maker(FTexts[size_t(i)], FKeys[slot])) FKeyMade |= bit;
    else FKeyMade &= std::uint8_t(~bit);
}

// --- TListItem ---

int TListItem::Index() const {
    const TListItems& items = FOwner->Items;
    // Indexes below FStaleFrom are right, the others may be old. After row 1 of five is deleted
    // FStaleFrom is 1; the row that was number 3 still holds 3, so asking it renumbers the tail
    // and gives 2.
    if (FIndex >= items.FStaleFrom) items.Renumber();
    return FIndex;
}

void TListItem::SetCaption(const std::wstring& caption) {
    if (caption == FCaption) return;
    FCaption = caption;
    FOwner->RowChanged(this, TItemChange::ctText, true);
}

void TListItem::SetImageIndex(int index) {
    if (index == FImageIndex) return;
    FImageIndex = index;
    FOwner->RowChanged(this, TItemChange::ctImage, true);
}

bool TListItem::Selected() const {
    // Flush may run an OnChange handler that adds or removes rows, so the index is taken after it.
    FOwner->Flush();
    return (FOwner->Perform(LVM_GETITEMSTATE, WPARAM(Index()), LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

void TListItem::SetSelected(bool selected) {
    FOwner->Flush();
    FOwner->SetState(Index(), selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

bool TListItem::Focused() const {
    FOwner->Flush();
    return (FOwner->Perform(LVM_GETITEMSTATE, WPARAM(Index()), LVIS_FOCUSED) & LVIS_FOCUSED) != 0;
}

void TListItem::SetFocused(bool focused) {
    FOwner->Flush();
    FOwner->SetState(Index(), focused ? LVIS_FOCUSED : 0, LVIS_FOCUSED);
}

void TListItem::MakeVisible() {
    FOwner->Flush();
    FOwner->Perform(LVM_ENSUREVISIBLE, WPARAM(Index()), FALSE);
}

// --- TListItems ---

TListItem* TListItems::Add() {
    // Must come before the new row exists: it may hand the earlier rows to the control and run
    // handlers, and the index is read from Count() only afterwards.
    FOwner->RowsArriving();
    int index = Count();
    FItems.push_back(std::unique_ptr<TListItem>(new TListItem(FOwner, index)));
    TListItem* item = FItems.back().get();
    FOwner->RowsAdded(item);
    return item;
}

TListItem* TListItems::Item(int i) const {
    if (i < 0 || i >= Count()) IndexError(i);
    return FItems[size_t(i)].get();
}

int TListItems::IndexOf(const TListItem* item) const {
    if (!item || item->FOwner != FOwner) return -1;
    return item->Index();
}

// Const because it only refreshes cached numbers. INT_MAX then marks that no index is stale.
void TListItems::Renumber() const {
    for (size_t i = size_t(FStaleFrom); i < FItems.size(); ++i) FItems[i]->FIndex = int(i);
    FStaleFrom = INT_MAX;
}

void TListItems::Delete(int i) {
    TListItem* item = Item(i);
    // Runs while the row is still in place: the control's positions must be matched to rows before
    // the store shifts, and OnDeletion sees the row alive and still listed.
    FOwner->RowDeleting(item);
    if (i >= Count() || FItems[size_t(i)].get() != item) return;  // a handler took it already
    FItems.erase(FItems.begin() + i);
    FStaleFrom = std::min(FStaleFrom, i);
    FOwner->RowDeleted(i);
}

// Removes in one pass, keeping the order of the rest. With rows A B C D and B and D chosen, first
// is 1, C moves into slot 1 and the store shrinks to two. The predicate is called for all rows
// before anything moves, so it must not change the list.
void TListItems::DeleteIf(const std::function<bool(const TListItem* item)>& remove) {
    // The rows to go are chosen first: no handler runs while the store is half rebuilt.
    std::vector<char> marked(FItems.size());
    size_t first = FItems.size();
    for (size_t i = 0; i < FItems.size(); ++i)
        if (remove(FItems[i].get())) {
            marked[i] = 1;
            first = std::min(first, i);
        }
    if (first == FItems.size()) return;
    // Remembers the selected and focused rows while positions and rows still agree.
    FOwner->RowsRemoving();
    std::vector<std::unique_ptr<TListItem>> gone;
    size_t kept = first;
    for (size_t i = first; i < FItems.size(); ++i) {
        if (marked[i]) gone.push_back(std::move(FItems[i]));
        else FItems[kept++] = std::move(FItems[i]);
    }
    FItems.resize(kept);
    FStaleFrom = std::min(FStaleFrom, int(first));
    FOwner->RowDeleted(int(first));
    // Unlike in Delete, OnDeletion fires here after the rows have left the store. The vector gone
    // keeps them alive until the function returns, so a handler can still read their texts, but
    // their indexes no longer name a place in the list.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) FOwner->RowGone(it->get());
}

// OnDeletion fires for the rows while they are still stored. They are freed before the control is
// emptied; a text request in between finds no row and gets an empty text.
void TListItems::Clear() {
    if (FOwner->OnDeletion)
        for (size_t i = 0; i < FItems.size(); ++i) FOwner->OnDeletion(FOwner, FItems[i].get());
    FItems.clear();
    FStaleFrom = INT_MAX;
    FOwner->RowsCleared();
}

// Calls nest, and the outermost one turns painting off. While the count is above zero, new and
// changed rows start no timer and wait for EndUpdate.
void TListItems::BeginUpdate() {
    if (FUpdateCount++ == 0) FOwner->Perform(WM_SETREDRAW, FALSE);
}

void TListItems::EndUpdate() {
    // A call without a matching BeginUpdate is ignored, so the count never goes negative.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount > 0) return;
    // The control learns the new rows while painting is still off; the full invalidation below
    // then shows everything in one repaint.
    FOwner->Flush();
    FOwner->Perform(WM_SETREDRAW, TRUE);
    if (FOwner->Handle()) InvalidateRect(FOwner->Handle(), nullptr, TRUE);
}

// --- TListColumn(s) ---

void TListColumn::SetCaption(const std::wstring& caption) {
    FCaption = caption;
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT;
    c.pszText = const_cast<wchar_t*>(FCaption.c_str());
    FOwner->Perform(LVM_SETCOLUMNW, WPARAM(FIndex), reinterpret_cast<LPARAM>(&c));
}

int TListColumn::Width() const {
    // The user can drag a column's edge, so the control's width counts while there is a window;
    // FWidth is the last width set by code.
    if (!FOwner->Handle()) return FWidth;
    return int(FOwner->Perform(LVM_GETCOLUMNWIDTH, WPARAM(FIndex)));
}

void TListColumn::SetWidth(int width) {
    FWidth = width;
    FOwner->Perform(LVM_SETCOLUMNWIDTH, WPARAM(FIndex), MAKELPARAM(width, 0));
}

TListColumn* TListColumns::Add(const std::wstring& caption, int width, TAlignment alignment) {
    int index = Count();
    FColumns.push_back(std::unique_ptr<TListColumn>(new TListColumn(FOwner, index)));
    TListColumn* col = FColumns.back().get();
    col->FCaption = caption;
    col->FWidth = width;
    col->FAlignment = alignment;
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    c.fmt = ColumnFormat(alignment);
    c.cx = width;
    c.pszText = const_cast<wchar_t*>(col->FCaption.c_str());
    // Column 0 shows the row's caption and column n shows SubItems[n - 1], so column 3 reads
    // SubItems[2]. OnColumnClick receives the same column number.
    c.iSubItem = index;
    FOwner->Perform(LVM_INSERTCOLUMNW, WPARAM(index), reinterpret_cast<LPARAM>(&c));
    return col;
}

TListColumn* TListColumns::Item(int i) const {
    if (i < 0 || i >= Count()) IndexError(i);
    return FColumns[size_t(i)].get();
}

// --- TListView ---

TListView::TListView(TControl* parent) : TControl(parent) {
    // Owner data: the control keeps only the count and the selection, the rows stay here.
    CreateHandle(WC_LISTVIEWW, L"",
                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_REPORT | LVS_OWNERDATA |
                     LVS_SINGLESEL | LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE | LVS_ALIGNTOP,
                 WS_EX_CLIENTEDGE, 0, 0, 100, 100);
    // Notify handles the wide-character notifications only, so the control must send those.
    Perform(LVM_SETUNICODEFORMAT, TRUE);
    Perform(LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
}

TListView::~TListView() {
    // The window goes while the rows it may still ask for exist.
    FQuiet = true;
    // With FQuiet set, messages sent during destruction can neither flush nor fire OnChange.
    if (FHandle) {
        StopTimer();
        DestroyWindow(FHandle);
    }
}

// Messages are sent through the window, so those that WndProc lists flush pending changes first.
// Without a window the result is 0.
LRESULT TListView::Perform(UINT msg, WPARAM wp, LPARAM lp) const {
    return FHandle ? SendMessageW(FHandle, msg, wp, lp) : 0;
}

void TListView::StartTimer() {
    // A running timer is left alone: setting it again would restart its interval, and a steady
    // stream of changes could put off the tick for good.
    if (FTimerOn || !FHandle) return;
    FTimerOn = SetTimer(FHandle, kRefreshTimer, RefreshInterval, nullptr) != 0;
}

void TListView::StopTimer() {
    if (!FTimerOn) return;
    if (FHandle) KillTimer(FHandle, kRefreshTimer);
    FTimerOn = false;
}

void TListView::RowsArriving() {
    // Telling the control of every row costs a repaint and a scroll bar update each: the
    // rows made so far (the caller has filled them by now) go over at most once per interval,
    // the rest with the timer's next tick.
    if (Items.FUpdateCount > 0 || !FHandle || FShownCount == Items.Count()) return;
    // Flush stamps FLastShown when it passes rows on, so a long loop of Add calls that never
    // returns to the message queue still hands them over in batches.
    if (GetTickCount64() - FLastShown >= RefreshInterval) Flush();
}

// FShownCount stays as it is, which marks the row as not yet shown. Just the latest row is
// remembered, so a batch of additions ends in a single OnChange.
void TListView::RowsAdded(TListItem* last) {
    FChangePending = true;
    FPendingItem = last;
    if (Items.FUpdateCount == 0) StartTimer();
}

// Rows the control already shows are marked for repainting and reported at once, even inside an
// update; newer ones wait for their batch. The dirty range is one span: changes to rows 3 and 9
// repaint 3 to 9.
void TListView::RowChanged(TListItem* item, TItemChange change, bool notify) {
    int i = item->Index();
    if (i >= FShownCount) {
        // Not shown yet: it shows, and is reported, with its batch.
        if (notify) {
            FChangePending = true;
            FPendingItem = item;
        }
        return;
    }
    // After a removal the next flush repaints the whole list, so single positions need no
    // tracking.
    if (!FRowsMoved) {
        FDirtyFrom = std::min(FDirtyFrom, i);
        FDirtyTo = std::max(FDirtyTo, i);
        if (Items.FUpdateCount == 0) StartTimer();
    }
    if (notify) FireChange(item, change);
}

void TListView::RowDeleting(TListItem* item) {
    RowsRemoving();
    RowGone(item);
}

void TListView::RowsRemoving() {
    // Only the first removal since the last flush may ask the control; for later ones its
    // positions no longer match the store.
    if (!FRowsMoved && FHandle) {
        // The control keeps the selection by position; from now on until the next flush its
        // positions are stale, so remember which rows hold the selection and the focus.
        auto rowAt = [&](UINT flag, int& pos) -> TListItem* {
            pos = int(Perform(LVM_GETNEXTITEM, WPARAM(-1), flag));
            return pos >= 0 && pos < std::min(FControlCount, Items.Count()) ? Items.FItems[size_t(pos)].get() : nullptr;
        };
        FSelItem = rowAt(LVNI_SELECTED, FSelPos);
        FFocusItem = rowAt(LVNI_FOCUSED, FFocusPos);
        // Set after both queries, because they pass through WndProc and its Flush would otherwise
        // treat the removal as ready and clear the mark too early.
        FRowsMoved = true;
        if (!FSyncPosted) FSyncPosted = PostMessageW(FHandle, kSyncMessage, 0, 0) != 0;
    }
}

// Drops the pointers to the row before the handler runs, since the row is about to be freed.
// FChangePending stays set, so a pending change is still reported, with a null item that OnChange
// handlers must expect.
void TListView::RowGone(TListItem* item) {
    if (item == FSelItem) FSelItem = nullptr;
    if (item == FFocusItem) FFocusItem = nullptr;
    if (item == FPendingItem) FPendingItem = nullptr;
    Fire(OnDeletion, this, item);
}

void TListView::RowDeleted(int) {
    // Removing rows from the control one by one costs a repaint each: it learns the new count
    // at the next flush, which comes before anything reads or paints the list (a posted
    // message is taken before input and painting).
    FShownCount = std::min(FShownCount, Items.Count());
}

// Pending work is forgotten, since it refers to freed rows. FQuiet keeps the state notices of the
// emptied control from reaching OnChange.
void TListView::RowsCleared() {
    FChangePending = false;
    FPendingItem = nullptr;
    FDirtyFrom = INT_MAX;
    FDirtyTo = -1;
    FRowsMoved = false;
    FSelItem = FFocusItem = nullptr;
    if (FHandle) {
        FQuiet = true;
        Perform(LVM_DELETEALLITEMS);
        FQuiet = false;
    }
    FShownCount = FControlCount = 0;
}

// Brings the control in step with the store, then repaints changed rows and reports the pending
// change last, so that the handler sees a consistent list. Each pending mark is cleared before it
// is acted on, because handlers and messages can lead back here.
void TListView::Flush() {
    // SetState sends a message that WndProc answers with another Flush; this test ends that
    // recursion.
    if (FQuiet) return;
    if (!FHandle) {
        FChangePending = false;
        FPendingItem = nullptr;
        return;
    }
    int n = Items.Count();
    bool shown = false;
    if (FRowsMoved) {
        // Rows were removed: every position from the first of them shows another row now,
        // and the selection, kept by position, must follow its row.
        FRowsMoved = false;
        FQuiet = true;
        int sel = FSelItem ? FSelItem->Index() : -1;
        int focus = FFocusItem ? FFocusItem->Index() : -1;
        // The old position is cleared before the count shrinks, as it may lie beyond the new end.
        // If row 2 of ten goes while row 6 is selected, FSelPos is 6 and sel is 5: 6 is cleared,
        // the count becomes 9, and 5 is selected. FQuiet hides these steps from OnChange.
        if (FSelPos >= 0 && FSelPos != sel) SetState(FSelPos, 0, LVIS_SELECTED);
        if (FFocusPos >= 0 && FFocusPos != focus) SetState(FFocusPos, 0, LVIS_FOCUSED);
        FControlCount = n;
        // Without flags this invalidates the whole list, which is why the dirty range is dropped
        // below.
        Perform(LVM_SETITEMCOUNT, WPARAM(n), 0);
        if (sel >= 0 && sel != FSelPos) SetState(sel, LVIS_SELECTED, LVIS_SELECTED);
        if (focus >= 0 && focus != FFocusPos) SetState(focus, LVIS_FOCUSED, LVIS_FOCUSED);
        if (sel >= 0) Perform(LVM_SETSELECTIONMARK, 0, sel);
        FSelItem = FFocusItem = nullptr;
        FSelPos = FFocusPos = -1;
        FQuiet = false;
        FDirtyFrom = INT_MAX;
        FDirtyTo = -1;
        shown = true;
    } else if (n != FControlCount) {
        // Rows only arrive at the end: the shown ones keep their place and need no repaint.
        FControlCount = n;
        Perform(LVM_SETITEMCOUNT, WPARAM(n), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
        shown = true;
    }
    FShownCount = n;
    if (FDirtyTo >= FDirtyFrom) {
        int from = FDirtyFrom, to = std::min(FDirtyTo, n - 1);
        FDirtyFrom = INT_MAX;
        FDirtyTo = -1;
        // Inside an update the range is simply dropped, as EndUpdate repaints everything.
        if (Items.FUpdateCount == 0 && from <= to) Perform(LVM_REDRAWITEMS, WPARAM(from), LPARAM(to));
    }
    if (shown) FLastShown = GetTickCount64();
    if (FChangePending) {
        // Mark and item are taken off first: the handler may change rows again or ask for the
        // selection, which flushes again.
        FChangePending = false;
        TListItem* item = FPendingItem;
        FPendingItem = nullptr;
        FireChange(item, TItemChange::ctText);
    }
}

// A tick that finds work leaves the timer running, and the first idle one stops it, so a run of
// changes does not set and kill a timer for each.
void TListView::Tick() {
    bool pending = FRowsMoved || FControlCount != Items.Count() || FChangePending || FDirtyTo >= FDirtyFrom;
    if (!pending || Items.FUpdateCount > 0) {
        // Quiet for a whole tick, or EndUpdate will show it all.
        StopTimer();
        return;
    }
    Flush();
}

void TListView::FireChange(TListItem* item, TItemChange change) {
    Fire(OnChange, this, item, change);
}

// Only bits in mask change: state 0 with mask LVIS_SELECTED deselects. The control takes index -1
// as all items, so callers must not pass it for "none".
void TListView::SetState(int index, UINT state, UINT mask) {
    LVITEMW it{};
    it.stateMask = mask;
    it.state = state;
    Perform(LVM_SETITEMSTATE, WPARAM(index), reinterpret_cast<LPARAM>(&it));
}

TListItem* TListView::Selected() {
    Flush();
    int i = int(Perform(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
    return i >= 0 && i < Items.Count() ? Items.FItems[size_t(i)].get() : nullptr;
}

TListItem* TListView::ItemFocused() {
    Flush();
    int i = int(Perform(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
    return i >= 0 && i < Items.Count() ? Items.FItems[size_t(i)].get() : nullptr;
}

// Null clears the selection and leaves the focus. FQuiet is not set, so the resulting state
// changes reach OnChange just as a user's click does.
void TListView::SetSelected(TListItem* item) {
    Flush();
    TListItem* old = Selected();
    if (old && old != item) SetState(old->Index(), 0, LVIS_SELECTED);
    if (item) SetState(item->Index(), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

TViewStyle TListView::ViewStyle() const {
    DWORD type = DWORD(GetWindowLongPtrW(FHandle, GWL_STYLE)) & LVS_TYPEMASK;
    for (int i = 0; i < 4; ++i)
        if (kViewStyles[i] == type) return TViewStyle(i);
    return TViewStyle::vsIcon;
}

void TListView::SetViewStyle(TViewStyle style) {
    if (!FHandle || style == ViewStyle()) return;
    LONG_PTR s = GetWindowLongPtrW(FHandle, GWL_STYLE);
    SetWindowLongPtrW(FHandle, GWL_STYLE, (s & ~LONG_PTR(LVS_TYPEMASK)) | LONG_PTR(kViewStyles[int(style)]));
    if (style == TViewStyle::vsIcon || style == TViewStyle::vsSmallIcon) Perform(LVM_ARRANGE, LVA_ALIGNTOP);
    InvalidateRect(FHandle, nullptr, TRUE);
}

void TListView::SetHideSelection(bool hide) {
    if (!FHandle) return;
    LONG_PTR s = GetWindowLongPtrW(FHandle, GWL_STYLE);
    // The style bit means the opposite of hide: when set, the selection stays visible without the
    // keyboard focus.
    s = hide ? (s & ~LONG_PTR(LVS_SHOWSELALWAYS)) : (s | LVS_SHOWSELALWAYS);
    SetWindowLongPtrW(FHandle, GWL_STYLE, s);
    InvalidateRect(FHandle, nullptr, TRUE);
}

// Returns the list used before. Because of LVS_SHAREIMAGELISTS the control does not destroy image
// lists; they remain the caller's to free.
HIMAGELIST TListView::SetImageList(int kind, HIMAGELIST images) {
    return reinterpret_cast<HIMAGELIST>(Perform(LVM_SETIMAGELIST, WPARAM(kind), reinterpret_cast<LPARAM>(images)));
}

int TListView::KeySlot(int subItem) const {
    for (int k = 0; k < kKeySlots; ++k)
        if (FKeySlots[k].SubItem == subItem && subItem >= 0) return k;
    return -1;
}

// Sets, replaces or, with an empty maker, removes the key maker of a sub-item. The slot's bit is
// cleared in all rows first, so keys of the previous maker cannot pass for new ones. Rows too
// short for the sub-item stay unmarked until Add or Set reaches it.
void TListView::SetKeyMaker(int subItem, TKeyMaker maker) {
    int slot = KeySlot(subItem);
    if (slot < 0) {
        if (!maker) return;
        for (slot = 0; slot < kKeySlots && FKeySlots[slot].SubItem >= 0; ++slot) {}
        if (slot == kKeySlots) throw Exception(L"Too many keyed sub-items");
    }
    const auto bit = std::uint8_t(1u << slot);
    for (auto& row : Items.FItems) row->SubItems.FKeyMade &= std::uint8_t(~bit);
    if (!maker) {
        FKeySlots[slot] = TKeySlot{};
        return;
    }
    FKeySlots[slot] = TKeySlot{subItem, std::move(maker)};
    for (auto& row : Items.FItems)
        if (subItem < row->SubItems.Count()) row->SubItems.MakeKey(subItem);
}

void TListView::Sort(int Data) {
    Flush();
    const auto& rows = Items.FItems;
    if (rows.size() < 2) return;
    // Sorted aside, so that a handler that throws leaves the rows as they were.
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Order lists old positions in their new sequence: captions b, c, a give 2, 0, 1. A handler
    // that leaves compare at 0 declares the rows equal, and equal rows keep their order.
    rtl::StableSort(order, [&](int a, int b) {
        TListItem* x = rows[size_t(a)].get();
        TListItem* y = rows[size_t(b)].get();
        int compare = 0;
        // CompareStringW returns 1, 2 or 3; taking off CSTR_EQUAL, which is 2, gives the usual -1,
        // 0 or 1.
        if (OnCompare) OnCompare(this, x, y, Data, compare);
        else compare = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, x->FCaption.c_str(),
                                      int(x->FCaption.size()), y->FCaption.c_str(), int(y->FCaption.size())) - CSTR_EQUAL;
        return compare < 0;
    });
    Reorder(order);
}

// Entry k of order is the present position of the row that goes to k. Anything but a permutation
// throws before a row moves: for three rows, 0, 2, 2 fails at the repeated 2.
void TListView::Reorder(const std::vector<int>& order) {
    Flush();
    auto& rows = Items.FItems;
    const size_t n = rows.size();
    std::vector<char> taken(n);
    bool whole = order.size() == n;
    for (size_t k = 0; whole && k < n; ++k) {
        int i = order[k];
        whole = i >= 0 && size_t(i) < n && !taken[size_t(i)];
        if (whole) taken[size_t(i)] = 1;
    }
    if (!whole) throw Exception(L"The new order of the list does not hold every row once");
    if (n < 2) return;
    // Positions, as the control keeps them (asking the rows would renumber them all).
    auto position = [&](UINT flag) {
        int i = int(Perform(LVM_GETNEXTITEM, WPARAM(-1), flag));
        return i >= 0 && size_t(i) < n ? i : -1;
    };
    const int oldFocused = position(LVNI_FOCUSED);
    // A search for the selected row walks every row up to it (milliseconds in a long list):
    // mostly it is the focused one, or there is none.
    int oldSelected = -1;
    const int selectedCount = int(Perform(LVM_GETSELECTEDCOUNT));
    if (selectedCount == 1 && oldFocused >= 0 &&
        (Perform(LVM_GETITEMSTATE, WPARAM(oldFocused), LVIS_SELECTED) & LVIS_SELECTED))
        oldSelected = oldFocused;
    else if (selectedCount != 0)
        oldSelected = position(LVNI_SELECTED);

    std::vector<std::unique_ptr<TListItem>> sorted(n);
    int newSelected = -1, newFocused = -1;
    for (size_t k = 0; k < n; ++k) {
        const int from = order[k];
        if (from == oldSelected) newSelected = int(k);
        if (from == oldFocused) newFocused = int(k);
        // Only the owning pointers move; the row objects stay where they are, so TListItem
        // pointers held elsewhere remain valid.
        sorted[k] = std::move(rows[size_t(from)]);
    }
    rows.swap(sorted);
    // Every row may carry an old index now: they are renumbered when one is asked for.
    Items.FStaleFrom = 0;

    // The control keeps the selection by position: it moves with its row.
    FQuiet = true;
    // Without a selection both values are -1 and nothing is sent. With order 2, 0, 1 and row 0
    // selected, the selection moves to position 1.
    if (newSelected != oldSelected) {
        SetState(oldSelected, 0, LVIS_SELECTED);
        SetState(newSelected, LVIS_SELECTED, LVIS_SELECTED);
    }
    // The old position needs no clearing, since the control has one focused item at most.
    if (newFocused != oldFocused) SetState(newFocused, LVIS_FOCUSED, LVIS_FOCUSED);
    FQuiet = false;
    if (Items.FUpdateCount == 0) InvalidateRect(FHandle, nullptr, TRUE);
}

// Answers the control's request for a cell. A position outside the store gives an empty text and
// image -1.
void TListView::GetDispInfo(NMLVDISPINFOW& info) {
    LVITEMW& it = info.item;
    const TListItem* row = it.iItem >= 0 && it.iItem < Items.Count() ? Items.FItems[size_t(it.iItem)].get() : nullptr;
    if ((it.mask & LVIF_TEXT) && it.pszText && it.cchTextMax > 0) {
        const std::wstring& text = !row ? EmptyText() : it.iSubItem == 0 ? row->FCaption : row->SubItems[it.iSubItem - 1];
        // One place is kept for the terminator: a buffer of 4 receives "abc" from "abcdef".
        size_t n = std::min(text.size(), size_t(it.cchTextMax) - 1);
        wmemcpy(it.pszText, text.data(), n);
        it.pszText[n] = L'\0';
    }
    if ((it.mask & LVIF_IMAGE) && it.iSubItem == 0) it.iImage = row ? row->FImageIndex : -1;
    if (it.mask & LVIF_INDENT) it.iIndent = 0;
}

int TListView::FindItem(const NMLVFINDITEMW& find) {
    // Typing in the list jumps to the next row whose caption starts with the typed text.
    const LVFINDINFOW& fi = find.lvfi;
    if (!(fi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !fi.psz) return -1;
    int n = Items.Count();
    if (n == 0) return -1;
    int len = lstrlenW(fi.psz);
    int start = find.iStart >= 0 && find.iStart < n ? find.iStart : 0;
    for (int k = 0; k < n; ++k) {
        int i = start + k;
        // With five rows and start 3 the order is 3, 4, 0, 1, 2; without LVFI_WRAP the search ends
        // after 4.
        if (i >= n) {
            if (!(fi.flags & LVFI_WRAP)) break;
            i -= n;
        }
        const std::wstring& cap = Items.FItems[size_t(i)]->FCaption;
        // A partial search compares as many characters as were typed, so "re" finds "Report"; a
        // shorter caption is compared whole and does not match.
        int take = (fi.flags & LVFI_PARTIAL) ? std::min(int(cap.size()), len) : int(cap.size());
        if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, cap.c_str(), take, fi.psz, len) == CSTR_EQUAL)
            return i;
    }
    return -1;
}

LRESULT TListView::Notify(NMHDR* hdr) {
    switch (hdr->code) {
    case LVN_GETDISPINFOW:
        GetDispInfo(*reinterpret_cast<NMLVDISPINFOW*>(hdr));
        return 0;
    case LVN_ODFINDITEMW:
        return FindItem(*reinterpret_cast<NMLVFINDITEMW*>(hdr));
    case LVN_ITEMCHANGED: {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
        if (FQuiet || !(nm->uChanged & LVIF_STATE)) return 0;
        // The control reports a change to all items as -1, which reaches OnChange as a null item.
        TListItem* item = nm->iItem >= 0 && nm->iItem < Items.Count() ? Items.FItems[size_t(nm->iItem)].get() : nullptr;
        FireChange(item, TItemChange::ctState);
        return 0;
    }
    // Sent for a range of rows changed together; OnChange fires once, with the first of them.
    case LVN_ODSTATECHANGED: {
        auto* nm = reinterpret_cast<NMLVODSTATECHANGE*>(hdr);
        if (FQuiet) return 0;
        TListItem* item = nm->iFrom >= 0 && nm->iFrom < Items.Count() ? Items.FItems[size_t(nm->iFrom)].get() : nullptr;
        FireChange(item, TItemChange::ctState);
        return 0;
    }
    case LVN_COLUMNCLICK:
        Fire(OnColumnClick, this, reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem);
        return 0;
    }
    return 0;
}

LRESULT TListView::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_TIMER:
        if (wp == kRefreshTimer) {
            Tick();
            return 0;
        }
        break;
    // Whoever asks the control about its rows gets the rows of the store.
    case LVM_GETITEMCOUNT:
    case LVM_GETNEXTITEM:
    case LVM_GETITEMSTATE:
    case LVM_GETSELECTEDCOUNT:
    case LVM_GETITEMW:
    case LVM_GETITEMTEXTW:
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT:
    case LVM_GETITEMPOSITION:
    case LVM_SETITEMSTATE:
    case LVM_ENSUREVISIBLE:
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
    case LVM_GETTOPINDEX:
    // Keys move through all rows (End, typing a name), not only those shown so far.
    case WM_KEYDOWN:
    case WM_CHAR:
        // After the flush the message goes on to the control, which then answers from current
        // rows.
        Flush();
        break;
    case kSyncMessage:
        // Cleared before the flush, so that a handler that removes rows during it can post a new
        // message.
        FSyncPosted = false;
        Flush();
        return 0;
    case WM_NCDESTROY:
        // The system drops the timer with its window, so only the flag needs resetting.
        FTimerOn = false;
        break;
    }
    return DefaultHandler(msg, wp, lp);
}

} // namespace ui
