// Error-status texts: every value from 0 to 432 has its text or none,
// anything else has none.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "TVRAcadUtils.h"
#include "test_env.h"

namespace {

std::wstring Text(int value)
{
    CString text = TVRAcadUtils::ErrorStatusText(static_cast<Acad::ErrorStatus>(value));
    return std::wstring(static_cast<LPCWSTR>(text));
}

// Positions 0..432 that carry no text.
std::set<int> Gaps()
{
    const std::pair<int, int> ranges[] = {
        {19, 19},   {78, 79},   {107, 109}, {111, 119}, {121, 121}, {143, 149},
        {174, 179}, {181, 189}, {194, 199}, {208, 209}, {214, 219}, {223, 229},
        {233, 249}, {257, 259}, {262, 289}, {293, 299}, {304, 309}, {313, 313},
        {315, 319}, {324, 324}, {326, 329}, {336, 336}, {339, 339}, {341, 341},
        {347, 347}, {353, 353}, {377, 377}, {412, 419}, {421, 429}};
    std::set<int> gaps;
    for (const auto& range : ranges)
        for (int v = range.first; v <= range.second; ++v)
            gaps.insert(v);
    return gaps;
}

struct Row {
    std::string name;
    std::string text;
};

// The whole table, written down apart from the code in
// data/error_status_texts.tsv: enumerator, value, text per line.
std::map<int, Row> TableFile()
{
    std::map<int, Row> rows;
    std::ifstream in(tvrtest::SourcePath("tests/acadutil/data/error_status_texts.tsv"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, value, text;
        std::getline(fields, name, '\t');
        std::getline(fields, value, '\t');
        std::getline(fields, text);
        const int status = std::stoi(value);
        EXPECT_EQ(rows.count(status), 0u) << "value listed twice: " << status;
        rows[status] = Row{name, text};
    }
    return rows;
}

std::wstring Widen(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

TEST(ErrorStatusText, EveryValueGivesTheTextOfTheTableFile)
{
    const std::map<int, Row> rows = TableFile();
    ASSERT_EQ(rows.size(), 279u);
    const std::set<int> gaps = Gaps();
    for (int value = 0; value <= 432; ++value) {
        const auto row = rows.find(value);
        EXPECT_EQ(row == rows.end(), gaps.count(value) == 1) << "status " << value;
        const std::wstring expected = row == rows.end() ? std::wstring() : Widen(row->second.text);
        EXPECT_EQ(Text(value), expected) << "status " << value;
    }
}

// Each enumerator the host's header names stands at the value of its row.
TEST(ErrorStatusText, EnumeratorsStandAtTheirRows)
{
    std::map<std::string, int> fileValues;
    for (const auto& row : TableFile())
        fileValues[row.second.name] = row.first;
    std::ifstream header(tvrtest::SourcePath("platform/arx/include/acadstrc.h"));
    ASSERT_TRUE(header.good());
    std::map<std::string, int> headerValues;
    // Lines of the form "    eName = 123,".
    std::string line;
    while (std::getline(header, line)) {
        std::istringstream words(line);
        std::string name, equals, value;
        if (!(words >> name >> equals >> value) || name[0] != 'e' || equals != "=")
            continue;
        if (value.back() == ',')
            value.pop_back();
        headerValues[name] = std::stoi(value);
    }
    for (const auto& row : fileValues) {
        const auto named = headerValues.find(row.first);
        if (named == headerValues.end())
            ADD_FAILURE() << row.first << " is not in the header";
        else
            EXPECT_EQ(named->second, row.second) << row.first;
    }
    EXPECT_EQ(headerValues.size(), fileValues.size());
}

TEST(ErrorStatusText, KnownValuesGiveTheirExactText)
{
    const struct {
        int value;
        const wchar_t* text;
    } cases[] = {
        {0, L"Success"},
        {1, L"Not Yet Implemented"},
        {18, L"Container Not Empty"},
        {20, L"Null Entity Pointer"},
        {60, L"Dwg Recovered OK"},
        {65, L"Dwg CRC Does Not Match"},
        {71, L"File Locked By ACAD"},
        {77, L"Dwk Lock File Found"},
        {80, L"Was Erased"},
        {92, L"Is XRef Object"},
        {106, L"Cannot Be Resurrected"},
        {110, L"Insert After"},
        {120, L"Fixed All Errors"},
        {168, L"Bad UCS"},
        {193, L"FSM Error"},
        {256, L"No Work Set"},
        {290, L"Invalid REFIID"},
        {302, L"NLS File Not Available"},
        {332, L"LISP Active"},
        {364, L"Cant Open File"},
        {375, L"Invalid Dxf 2d Point"},
        {388, L"Undefine Shape Name"},
        {401, L"Must Be 1 To 15"},
        {420, L"Hatch Too Dense"},
        {432, L"Make Me Proxy And Resurrect"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.value), c.text) << "status " << c.value;
}

TEST(ErrorStatusText, NamedEnumeratorsMatchTheirTexts)
{
    EXPECT_EQ(Text(Acad::eOk), L"Success");
    EXPECT_EQ(Text(Acad::eNullObjectId), L"Null Object Id");
    EXPECT_EQ(Text(Acad::eKeyNotFound), L"Key Not Found");
    EXPECT_EQ(Text(Acad::eWasOpenForWrite), L"Was Open For Write");
    EXPECT_EQ(Text(Acad::eDuplicateRecordName), L"Duplicate Record Name");
    EXPECT_EQ(Text(Acad::eNotThatKindOfClass), L"Not That Kind Of Class");
    EXPECT_EQ(Text(Acad::eMakeMeProxyAndResurrect), L"Make Me Proxy And Resurrect");
}

TEST(ErrorStatusText, ValuesWithoutTextGiveEmpty)
{
    const int outside[] = {433, 434, 1000, 0x7FFFFFFF, -1, -2, -5001, -433, INT32_MIN};
    for (int value : outside)
        EXPECT_EQ(Text(value), L"") << "status " << value;
    for (int value : {19, 107, 262, 429})
        EXPECT_EQ(Text(value), L"") << "status " << value;
}

// Every gap is empty, every other position is a non-empty text of capitalised
// words separated by single blanks.
TEST(ErrorStatusText, TableShape)
{
    const std::set<int> gaps = Gaps();
    int texts = 0;
    for (int value = 0; value <= 432; ++value) {
        const std::wstring text = Text(value);
        if (gaps.count(value)) {
            EXPECT_TRUE(text.empty()) << "status " << value;
            continue;
        }
        ++texts;
        ASSERT_FALSE(text.empty()) << "status " << value;
        EXPECT_NE(text.front(), L' ') << "status " << value;
        EXPECT_NE(text.back(), L' ') << "status " << value;
        EXPECT_EQ(text.find(L"  "), std::wstring::npos) << "status " << value;
        bool wordStart = true;
        for (wchar_t ch : text) {
            EXPECT_TRUE((ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') ||
                        (ch >= L'0' && ch <= L'9') || ch == L' ')
                << "status " << value;
            if (wordStart && ch >= L'a' && ch <= L'z')
                ADD_FAILURE() << "lower-case word start in status " << value;
            wordStart = (ch == L' ');
        }
    }
    EXPECT_EQ(texts, 279);
}

TEST(ErrorStatusText, ResultsAreIndependentCopies)
{
    CString first = TVRAcadUtils::ErrorStatusText(Acad::eWasErased);
    CString second = TVRAcadUtils::ErrorStatusText(Acad::eWasErased);
    EXPECT_TRUE(first == second);
    first += L" twice";
    first.SetAt(0, L'X');
    EXPECT_EQ(std::wstring(static_cast<LPCWSTR>(second)), L"Was Erased");
    EXPECT_EQ(Text(Acad::eWasErased), L"Was Erased");
}

TEST(ErrorStatusText, LeavesTheLastErrorTextAlone)
{
    TVRAcadUtils::SetError(L"earlier failure");
    TVRAcadUtils::ErrorStatusText(Acad::eInvalidInput);
    TVRAcadUtils::ErrorStatusText(static_cast<Acad::ErrorStatus>(-1));
    EXPECT_EQ(std::wstring(static_cast<LPCWSTR>(TVRAcadUtils::GetError())), L"earlier failure");
}

}  // namespace
