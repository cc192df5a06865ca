/*
 * Sets the default locale to Turkish, which writes a decimal comma. It then checks that
 * fixNumberFormat makes Qt's default locale and the C library's numeric locale both write a point.
 */
#include "app/Startup.h"

#include <gmock/gmock.h>

#include <QLocale>

#include <clocale>
#include <cstdio>

namespace velkor {
namespace {

TEST(FixNumberFormat, NumbersUseAPointWhateverTheRegionalSetting) {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    ASSERT_EQ(QLocale().decimalPoint(), ",");
    fixNumberFormat();
    EXPECT_EQ(QLocale().decimalPoint(), ".");
    EXPECT_EQ(QLocale().groupSeparator(), ",");
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 3), "1234.500");
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", 1234.5);
    EXPECT_STREQ(text, "1234.500");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

} // namespace
} // namespace velkor
