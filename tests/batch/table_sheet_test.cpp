// Which field heads each page of the sheet, and which rows become which pages.
#include "batch/table_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/batch/memory_streams.h"
#include "tests/batch/worked_example_row.h"

namespace veltrane::batch {
namespace {

std::vector<std::string> headings(const std::string& tableText) {
    testing::StringSource source(tableText, 7);  // in small pieces, as a pipe may deliver them
    const TableInMemory table = readTableForSheet(source, ',');
    EXPECT_EQ(table.text, tableText);
    const std::string sheet = sheetOfTable(table, ',', "1.00");
    std::vector<std::string> found;
    for (std::size_t at = sheet.find("<h1>"); at != std::string::npos; at = sheet.find("<h1>", at + 1))
        found.push_back(sheet.substr(at + 4, sheet.find("</h1>", at) - at - 4));
    return found;
}

TEST(TableSheet, PageHeadedByTheFirstColumnThatIsNoQuantity) {
    struct Case {
        const char* name;
        std::string table;
        std::vector<std::string> headings;
    };
    const std::string row = testing::workedExampleRow();
    const Case cases[] = {
        {"name first", "case,H1,H2,Hd,m1,m2,h,m,b,k,L\nDam A," + row + "\nDam B," + row + "\n", {"Dam A", "Dam B"}},
        {"names after the numbers, the first of them",
         "H1,H2,Hd,m1,m2,h,m,b,k,L,坝名,备注\n" + row + ",一号坝,旧\n" + row + ",\"二号坝, 右岸\",新\n",
         {"一号坝", "二号坝, 右岸"}},
        {"no name column", "H1,H2,Hd,m1,m2,h,m,b,k,L\n" + row + "\n" + row + "\n", {"工况 1", "工况 2"}},
        {"blank name", "case,H1,H2,Hd,m1,m2,h,m,b,k,L\n  ," + row + "\nDam B," + row + "\n", {"工况 1", "Dam B"}},
        {"blank lines are no cases", "case,H1,H2,Hd,m1,m2,h,m,b,k,L\r\n\r\nDam A," + row + "\r\n\r\n", {"Dam A"}},
    };
    for (const Case& c : cases) EXPECT_EQ(headings(c.table), c.headings) << c.name;
}

TEST(TableSheet, RowsCountedAsTheRunCountsThem) {
    testing::StringSource source("H1,H2,Hd,m1,m2,h,m,b,k,L\n1,2,3,4,5,6,7,8,9,10\n\n\"1\",2,3,4,5,6,7,8,9,10\n");
    EXPECT_EQ(readTableForSheet(source, ',').rows, 2u);
}

}  // namespace
}  // namespace veltrane::batch
