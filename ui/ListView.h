#pragma once
// The file list: a list view whose rows live in our own store (the control only asks for what it
// paints), so that it takes a hundred thousand rows added one by one, sorted, removed and refreshed.
//
// Telling the control of every row costs a repaint and a scroll bar update each (milliseconds
// under Wine), so it is told in batches:
// - rows added one at a time go over at most once per RefreshInterval (when a row arrives that
//   long after the last batch, or on the timer's tick), and the last ones on the first tick after
//   they stopped; at once at EndUpdate, at Flush, and before anything reads the control (its
//   messages, the selection, keys, a sort);
// - removed rows leave the store at once (Count shrinks); the control catches up on a message
//   posted to itself, which comes before input and painting;
// - changed texts of shown rows are repainted on the same tick.
// OnChange for added rows fires once per batch, when the batch shows, so that the program's row
// count and the list grow together; changes of shown rows and of the selection fire at once.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "ui/Control.h"

namespace ui {

class TListView;
class TListItem;

enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum class TItemChange { ctText, ctImage, ctState };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// How many sub-items of a list can keep a key beside their text (TListView::SetKeyMaker).
constexpr int kKeySlots = 4;

// The texts of columns 1 and up of one row. Changing a text repaints the row.
class TSubItems {
public:
    int Count() const { return int(FTexts.size()); }
    // The text of sub-item i; the empty text past the end.
    const std::wstring& operator[](int i) const;
    void Add(const std::wstring& text);
    // Sets sub-item i; texts up to i are added empty when the row has fewer.
    void Set(int i, const std::wstring& text);
    void Clear();

    // item->SubItems[3] = L"..." assigns through Set.
    class Ref {
    public:
        Ref& operator=(const std::wstring& text) { FOwner.Set(FIndex, text); return *this; }
        operator const std::wstring&() const { return static_cast<const TSubItems&>(FOwner)[FIndex]; }
    private:
        friend class TSubItems;
        Ref(TSubItems& owner, int index) : FOwner(owner), FIndex(index) {}
        TSubItems& FOwner;
        int FIndex;
    };
    Ref operator[](int i) { return Ref(*this, i); }

    // The key the list's key maker made of the text of the sub-item that has key slot `slot`
    // (TListView::KeySlot); false when the text gave none.
    bool Key(int slot, std::int64_t& key) const {
        key = FKeys[slot];
        return (FKeyMade >> slot) & 1u;
    }

private:
    friend class TListItem;
    friend class TListView;
    explicit TSubItems(TListItem* item) : FItem(item) {}
    void MakeKey(int i);
    // First, and kept in the row itself: a sort by a keyed sub-item reads one place per row.
    std::int64_t FKeys[kKeySlots] = {};
    std::uint8_t FKeyMade = 0;  // a bit per slot: its key is valid
    TListItem* FItem;
    std::vector<std::wstring> FTexts;
};

// One row. It stays valid until it is deleted from the list.
class TListItem : public TObject {
public:
    int Index() const;
    TListView* Owner() const { return FOwner; }

    const std::wstring& Caption() const { return FCaption; }
    void SetCaption(const std::wstring& caption);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);
    TSubItems SubItems{this};

    // The state the user sees in the control.
    bool Selected() const;
    void SetSelected(bool selected);
    bool Focused() const;
    void SetFocused(bool focused);
    void MakeVisible();

private:
    friend class TListItems;
    friend class TListView;
    friend class TSubItems;
    explicit TListItem(TListView* owner, int index) : FOwner(owner), FIndex(index) {}
    TListView* FOwner;
    mutable int FIndex;  // renumbered lazily after removals
    int FImageIndex = -1;
    std::wstring FCaption;
};

// The rows of a list view, in display order.
class TListItems {
public:
    // Appends a row at the end; the caller fills its caption, image and sub-items.
    TListItem* Add();
    int Count() const { return int(FItems.size()); }
    TListItem* Item(int i) const;
    TListItem* operator[](int i) const { return Item(i); }
    int IndexOf(const TListItem* item) const;
    void Delete(int i);
    // Removes every row for which `remove` is true in one pass (one by one, each removal would
    // move every row after it). OnDeletion fires for each, last to first, once the rows are out
    // of the list.
    void DeleteIf(const std::function<bool(const TListItem* item)>& remove);
    void Clear();
    // The control is not told about additions or repainted until the outermost EndUpdate.
    // The calls nest and must pair.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

private:
    friend class TListView;
    friend class TListItem;
    explicit TListItems(TListView* owner) : FOwner(owner) {}
    void Renumber() const;
    TListView* FOwner;
    std::vector<std::unique_ptr<TListItem>> FItems;
    mutable int FStaleFrom = INT_MAX;  // rows from here on may carry an old index
    int FUpdateCount = 0;
};

class TListColumn {
public:
    int Index() const { return FIndex; }
    const std::wstring& Caption() const { return FCaption; }
    void SetCaption(const std::wstring& caption);
    // The width the control shows now (the user may drag it).
    int Width() const;
    void SetWidth(int width);
    TAlignment Alignment() const { return FAlignment; }

private:
    friend class TListColumns;
    TListColumn(TListView* owner, int index) : FOwner(owner), FIndex(index) {}
    TListView* FOwner;
    int FIndex;
    std::wstring FCaption;
    int FWidth = 50;
    TAlignment FAlignment = TAlignment::taLeftJustify;
};

class TListColumns {
public:
    TListColumn* Add(const std::wstring& caption, int width, TAlignment alignment = TAlignment::taLeftJustify);
    int Count() const { return int(FColumns.size()); }
    TListColumn* Item(int i) const;
    TListColumn* operator[](int i) const { return Item(i); }

private:
    friend class TListView;
    explicit TListColumns(TListView* owner) : FOwner(owner) {}
    TListView* FOwner;
    std::vector<std::unique_ptr<TListColumn>> FColumns;
};

class TListView : public TControl {
public:
    explicit TListView(TControl* parent);
    ~TListView() override;

    TListItems Items{this};
    TListColumns Columns{this};

    // The selected row or null (one row at most).
    TListItem* Selected();
    // Selects and focuses item; null clears the selection.
    void SetSelected(TListItem* item);
    TListItem* ItemFocused();

    TViewStyle ViewStyle() const;
    void SetViewStyle(TViewStyle style);
    // Whether the selection is hidden while the list has no focus (it is by default).
    void SetHideSelection(bool hide);
    // kind: LVSIL_NORMAL or LVSIL_SMALL. The list never destroys the image lists it is given.
    HIMAGELIST SetImageList(int kind, HIMAGELIST images);

    // Sorts all rows once by OnCompare (equal rows keep their order) and repaints; later rows are
    // appended unsorted. Data is handed to every OnCompare call.
    void Sort(int Data = 0);
    // Puts the rows in this order: position k gets the row now at order[k]. The selection and the
    // focus move with their rows. Throws, with the rows left as they are, unless `order` holds
    // every position once.
    void Reorder(const std::vector<int>& order);

    // Makes a 64-bit key of a text; false when the text gives none.
    using TKeyMaker = std::function<bool(std::wstring_view text, std::int64_t& key)>;
    // From now on every row keeps the key `maker` makes of its sub-item `subItem`, made again
    // whenever that text is set (see TSubItems::Key); the keys of the rows there are made now. At
    // most kKeySlots sub-items have a maker; an empty maker ends the keys of that sub-item.
    void SetKeyMaker(int subItem, TKeyMaker maker);
    // The key slot of a sub-item with a key maker, for TSubItems::Key; -1 for one without.
    int KeySlot(int subItem) const;

    // Makes the control show exactly the rows of the store now and fires a pending OnChange.
    void Flush();
    // How long added rows may wait before the control is told, in milliseconds.
    UINT RefreshInterval = 100;

    std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)> OnChange;
    std::function<void(TObject* Sender, int Column)> OnColumnClick;
    std::function<void(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare)> OnCompare;
    // Fired for each row about to be removed, by Delete or Clear.
    std::function<void(TObject* Sender, TListItem* Item)> OnDeletion;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    LRESULT Notify(NMHDR* hdr) override;

private:
    friend class TListItems;
    friend class TListItem;
    friend class TListColumns;
    friend class TListColumn;
    friend class TSubItems;
    LRESULT Perform(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;
    void RowsArriving();
    void RowsAdded(TListItem* last);
    void RowChanged(TListItem* item, TItemChange change, bool notify);
    void RowDeleting(TListItem* item);
    void RowsRemoving();
    void RowGone(TListItem* item);
    void RowDeleted(int index);
    void RowsCleared();
    void StartTimer();
    void StopTimer();
    void Tick();
    void GetDispInfo(NMLVDISPINFOW& info);
    int FindItem(const NMLVFINDITEMW& find);
    void FireChange(TListItem* item, TItemChange change);
    void SetState(int index, UINT state, UINT mask);

    struct TKeySlot {
        int SubItem = -1;
        TKeyMaker Maker;
    };
    TKeySlot FKeySlots[kKeySlots];

    int FControlCount = 0;       // the row count the control knows
    int FShownCount = 0;         // leading rows the control shows as they are
    bool FRowsMoved = false;     // rows were removed since the last flush
    TListItem* FSelItem = nullptr;   // where the selection and the focus were then
    TListItem* FFocusItem = nullptr;
    int FSelPos = -1;
    int FFocusPos = -1;
    bool FSyncPosted = false;
    int FDirtyFrom = INT_MAX;    // shown rows whose texts changed since the last repaint
    int FDirtyTo = -1;
    bool FChangePending = false; // an OnChange owed for rows added or changed unseen
    TListItem* FPendingItem = nullptr;
    bool FTimerOn = false;
    bool FQuiet = false;         // our own state moves: no OnChange for them
    ULONGLONG FLastShown = 0;
};

} // namespace ui
