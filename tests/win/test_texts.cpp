// The interface texts as the program loads them from its string table.
#include <gtest/gtest.h>

#include <algorithm>

#include "texts/MsgStr.h"

namespace {

// One expected entry: the number passed to MsgStr::LoadStr and the exact text it must return,
// mnemonic ampersands, edge spaces and carriage returns included.
struct Text {
    unsigned id;
    const wchar_t* text;
};

// The expected texts are written out here instead of being taken from the program, so an edit to
// the string table has to be repeated in this list. Numbers are literal too, which catches an
// enumerator and its resource moving together.
const Text kTexts[] = {
    {65280, L"&О программе"},
    {65281, L"О программе 'Tamro'"},
    {65282, L"изменение даты, времени и атрибутов файлов"},
    {65283, L"Версия"},
    {65284, L"Автор: команда разработчиков Tamro\rПрограмма распространяется свободно\rВопросы и пожелания — по адресам ниже"},
    {65285, L"&Копировать адрес в буфер обмена"},
    {65296, L"&Вид"},
    {65297, L"&Крупные значки"},
    {65298, L"&Мелкие значки"},
    {65299, L"Спис&ок"},
    {65300, L"&Таблица"},
    {65301, L"&Упорядочить значки"},
    {65302, L"по &имени"},
    {65303, L"по ра&змеру"},
    {65304, L"по &типу"},
    {65305, L"по дате &создания"},
    {65306, L"по дате последнего &изменения"},
    {65307, L"по дате последно&го доступа"},
    {65308, L"по &атрибутам"},
    {65309, L"по имени &папки"},
    {65310, L"&Справка"},
    {65311, L"&Вызов справки"},
    {65312, L"Установить"},
    {65313, L"&Архивный"},
    {65314, L"Скр&ытый"},
    {65315, L"Только &чтение"},
    {65316, L"Систе&мный"},
    {65317, L"При сортировке файлов по имени учитывать им&я папки"},
    {65318, L"Все файлы|*.*|Файлы Microsoft Word|*.doc;*.dot;*.rtf|Файлы Microsoft Excel|*.xls;*.xlw;*.xlt;*.xlt|Файлы Microsoft Access|*.mdb;*.mda;*.mdw;*.mde|Файлы Microsoft PowerPoint|*.pps;*.pot;*.ppa|HTML файлы|*.htm;*.html;*.htz;*.hti;*.css|Файлы справки|*.hlp;*.cnt;*.chm|Программы|*.exe;*.com;*.dll;*.ocx;*.bpl;*.dpl"},
    {65319, L"&Файл"},
    {65320, L"&Удалить"},
    {65321, L"&Закрыть"},
    {65322, L"&Правка"},
    {65323, L"До&бавить файл"},
    {65324, L"Добавить &папку"},
    {65325, L"&Удалить файл из списка"},
    {65326, L"Удалит&ь папку из списка"},
    {65327, L"О&чистить список файлов"},
    {65328, L"Настройки"},
    {65329, L"Объектов: %d"},
    {65330, L"Имя"},
    {65331, L"Размер"},
    {65332, L"Тип"},
    {65333, L"Создан"},
    {65334, L"Изменен"},
    {65335, L"Открыт"},
    {65336, L"Атрибуты"},
    {65337, L"Папка"},
    {65338, L"Выберите папку"},
    {65339, L" Дата и время "},
    {65340, L"Установить выбранную дату"},
    {65341, L"Установить дату самого нового файла"},
    {65342, L"Установить дату самого старого файла"},
    {65343, L"Не изменять"},
    {65355, L"&Начать"},
    {65356, L"&Остановть"},
    {65357, L"&Сейчас"},
    {65358, L"Список файлов"},
    {65359, L"Параметры"},
};

// Compares whole strings, so a cut text fails as well as a changed one. The expectation does not
// stop the loop, and the trace adds the number to each failure, so one run reports all mismatches.
TEST(InterfaceTexts, EveryNumberLoadsItsExactText) {
    for (const Text& t : kTexts) {
        SCOPED_TRACE(t.id);
        EXPECT_EQ(MsgStr::LoadStr(t.id), std::wstring(t.text));
    }
}

// Two separators, with none at either end, make three lines. A line feed must not appear, because
// character 13 alone is the separator.
TEST(InterfaceTexts, CreditIsThreeLinesSeparatedByCarriageReturns) {
    std::wstring credit = MsgStr::LoadStr(MsgStr::sAboutCredit);
    EXPECT_EQ(std::count(credit.begin(), credit.end(), L'\r'), 2);
    EXPECT_EQ(credit.find(L'\n'), std::wstring::npos);
    EXPECT_NE(credit.front(), L'\r');
    EXPECT_NE(credit.back(), L'\r');
}

// Windows stores string resources in blocks of sixteen. Numbers 65280 to 65295 share one block, so
// these ten are empty slots beside existing texts, and LoadStr must turn their zero length into an
// empty string.
TEST(InterfaceTexts, UnusedNumbersLoadNothing) {
    for (unsigned id = 65286; id <= 65295; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(MsgStr::LoadStr(id), L"");
    }
}

// The larger count would show a thousands separator if the number were formatted by locale; zero
// must still print a digit.
TEST(InterfaceTexts, ObjectCountIsAPlainDecimal) {
    EXPECT_EQ(MsgStr::ObjectCountText(0), L"Объектов: 0");
    EXPECT_EQ(MsgStr::ObjectCountText(100000), L"Объектов: 100000");
}

} // namespace
