// The change run and its parameters page.
#include "main/Main.h"

#include <shellapi.h>

#include "change/Change.h"
#include "main/FileRows.h"
#include "rtl/SysUtils.h"
#include "texts/MsgStr.h"
#include "ui/Application.h"
#include "utils/TamroUtils.h"

using ui::TObject;

std::uint32_t TMainForm::ChosenAttributes() {
    std::uint32_t attr = 0;
    if (cbArchive->Checked()) attr += FILE_ATTRIBUTE_ARCHIVE;
    if (cbHidden->Checked()) attr += FILE_ATTRIBUTE_HIDDEN;
    if (cbReadOnly->Checked()) attr += FILE_ATTRIBUTE_READONLY;
    if (cbSystem->Checked()) attr += FILE_ATTRIBUTE_SYSTEM;
    return attr;
}

void TMainForm::ResetRun() {
    PB->SetPosition(0);
    Animate1->SetActive(false);
    Animate1->SetVisible(false);
    FRunJournal.reset();  // the end mark
    FIdle = true;
    btnStartStop->SetCaption(MsgStr::LoadStr(MsgStr::sStart));
}

void TMainForm::btnStartStopClick(TObject*) {
    if (!FIdle) {
        // Stop: only reachable from inside the run's message processing; the run sees FIdle and ends.
        ResetRun();
        return;
    }
    if (lvFiles->Items.Count() == 0) return;
    FIdle = false;
    btnStartStop->SetCaption(MsgStr::LoadStr(MsgStr::sStop));
    // The attribute set is fixed for the run. It is taken from the boxes even while the option
    // says "do not change": choosing "set" during the run must give those boxes' attributes, not
    // strip every attribute from the remaining files.
    const std::uint32_t attr = ChosenAttributes();
    PB->SetMax(lvFiles->Items.Count() - 1);
    Animate1->SetVisible(true);
    Animate1->SetActive(true);
    // Recorded silently: when the journal cannot be written the run goes on as before.
    FRunJournal = std::make_unique<change::TJournalWriter>(change::TJournalStore(), change::TRunSource::Window);

    struct ResetOnError {
        TMainForm* form;
        ~ResetOnError() {
            if (std::uncaught_exceptions() && !form->FIdle) form->ResetRun();
        }
    } guard{this};
    const unsigned clears = FClears;
    // The rows the run was started for, in their order at the start: a sort meanwhile neither
    // repeats a file nor skips one, and rows removed meanwhile are passed over.
    TRowWatch removed(*this);
    std::vector<ui::TListItem*> rows;
    for (int i = 0; i < lvFiles->Items.Count(); ++i) rows.push_back(lvFiles->Items[i]);
    const int count = int(rows.size());
    for (int i = 0; i < count; ++i) {
        ui::Application->ProcessMessages();
        if (FIdle) return;  // a stop press has reset the window already
        // The window was closed: nothing more is touched; it is destroyed once the loop ends.
        if (ui::Application->Terminated() || Destroying()) break;
        // A cleared list ends the run, even when new rows came in the same pause.
        if (FClears != clears) break;
        ui::TListItem* row = rows[size_t(i)];
        if (removed.Gone(row)) continue;
        std::wstring path = IncludeBackslash(row->SubItems[fsFolder]) + row->Caption();
        // Recorded, changed and read back once; the row's texts come from that one read.
        const bool setDate = rbSetSelectedDate->Checked(), setAttr = rbSetAttr->Checked();
        change::TFileState now;
        bool read = false;
        if (!change::ChangeWindowFile(FRunJournal.get(), path, {setDate, dtpDate->Date(), dtpTime->Time(), setAttr, attr},
                                      now, read))
            continue;
        if (setDate) {
            row->SubItems[fsCreated] = read ? FileTimeText(now.Created, true) : std::wstring();
            row->SubItems[fsModified] = read ? FileTimeText(now.Written, true) : std::wstring();
            row->SubItems[fsOpened] = read ? FileTimeText(now.Accessed, false) : std::wstring();
        }
        if (setAttr) row->SubItems[fsAttributes] = read ? AttrLetters(std::uint16_t(now.Attr)) : std::wstring();
        PB->SetPosition(i);
    }
    ResetRun();
}

void TMainForm::btnTodayClick(TObject*) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    rtl::TDateTime value = ui::SystemTimeToDateTime(now);
    dtpDate->SetDateTime(value);
    dtpTime->SetDateTime(value);
}

void TMainForm::rbSetSelectedDateClick(TObject*) {
    dtpDate->SetEnabled(true);
    dtpTime->SetEnabled(true);
    btnToday->SetEnabled(true);
}

void TMainForm::rbSetNewestDateClick(TObject*) {
    dtpDate->SetEnabled(false);
    dtpTime->SetEnabled(false);
}

void TMainForm::rbSetOldestDateClick(TObject*) {
    dtpDate->SetEnabled(false);
    dtpTime->SetEnabled(false);
}

void TMainForm::rbDonNotChangeDateClick(TObject*) {
    dtpDate->SetEnabled(false);
    dtpTime->SetEnabled(false);
    btnToday->SetEnabled(false);
}

void TMainForm::rbSetAttrClick(TObject*) {
    for (ui::TCheckBox* cb : {cbArchive, cbHidden, cbReadOnly, cbSystem}) cb->SetEnabled(true);
}

void TMainForm::rbNotChangeAttrClick(TObject*) {
    for (ui::TCheckBox* cb : {cbArchive, cbHidden, cbReadOnly, cbSystem}) cb->SetEnabled(false);
}
