#pragma once
// The numbers of the interface texts. The texts themselves are the program's string table
// (app/Tamro.rc); each is fetched by its number every time it is used.
#include <string>

namespace MsgStr {

enum : unsigned {
    sAboutMenu = 65280,          // "&О программе"
    sAboutCaption = 65281,
    sAboutDescription = 65282,
    sAboutVersion = 65283,
    sAboutCredit = 65284,        // three lines separated by character 13
    sAboutCopyLink = 65285,

    sViewMenu = 65296,
    sViewIcons = 65297,
    sViewSmallIcons = 65298,
    sViewList = 65299,
    sViewDetails = 65300,
    sArrange = 65301,
    sByName = 65302,
    sBySize = 65303,
    sByType = 65304,
    sByCreated = 65305,
    sByModified = 65306,
    sByOpened = 65307,
    sByAttr = 65308,
    sByFolder = 65309,
    sHelpMenu = 65310,
    sHelpContents = 65311,
    sSetAttr = 65312,
    sArchive = 65313,
    sHidden = 65314,
    sReadOnly = 65315,
    sSystem = 65316,
    sSortWithFolderName = 65317,
    sOpenFilter = 65318,
    sFileMenu = 65319,
    sDelete = 65320,
    sClose = 65321,
    sEditMenu = 65322,
    sAddFile = 65323,
    sAddFolder = 65324,
    sRemoveFile = 65325,
    sRemoveFolder = 65326,
    sClearList = 65327,
    sSettingsPage = 65328,
    sObjectCount = 65329,        // "Объектов: %d"
    sColName = 65330,
    sColSize = 65331,
    sColType = 65332,
    sColCreated = 65333,
    sColModified = 65334,
    sColOpened = 65335,
    sColAttr = 65336,
    sColFolder = 65337,
    sChooseFolder = 65338,
    sDateTimeGroup = 65339,
    sSetSelectedDate = 65340,
    sSetNewestDate = 65341,
    sSetOldestDate = 65342,
    sDoNotChange = 65343,
    sStart = 65355,
    sStop = 65356,
    sNow = 65357,
    sFilesPage = 65358,
    sParametersPage = 65359,
};

// The text of the given number, read anew from the string table; empty when there is none.
std::wstring LoadStr(unsigned id);

// "Объектов: %d" filled with a plain decimal count.
std::wstring ObjectCountText(long long count);

} // namespace MsgStr
