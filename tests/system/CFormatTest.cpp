// Numbers keep the C decimal point whatever locale the process runs under.

#include "platform/system/CFormat.h"
#include "tests/support/LocaleRequirement.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

// Puts the process under a locale that writes decimal commas for the test's length.
class DecimalCommaLocale {
public:
    // Saves the current numeric locale, then tries four decimal-comma locales in turn and keeps
    // the first one the C library accepts; active_ stays false when none is installed.
    DecimalCommaLocale()
    {
        // Passing nullptr only asks for the current name. The C library may overwrite the returned
        // string on the next setlocale call, so it is copied into saved_ before the loop below
        // changes the locale.
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = current != nullptr ? current : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                active_ = true;
                break;
            }
        }
    }
    // Restores the saved name even when no locale was switched, which then sets the same locale
    // again.
    ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    [[nodiscard]] bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

TEST(CFormat, WritesTheCDecimalPointUnderADecimalCommaLocale)
{
    const DecimalCommaLocale locale;
    // Without a decimal-comma locale the test fails if the support helper says one is required,
    // and is skipped otherwise.
    if (!locale.active()) {
        if (zelvora::test::decimalCommaLocaleRequired())
            FAIL() << "ZELVORA_REQUIRE_DE_LOCALE=1 but no decimal-comma locale here (localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
        GTEST_SKIP() << "no decimal-comma locale here (install 'locales' and run localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
    }
    char plain[32];
    // Writes with the process's own snprintf first, so the checks below only count when this gives
    // "  1,50".
    std::snprintf(plain, sizeof plain, "%6.2f", 1.5);
    ASSERT_STREQ(plain, "  1,50") << "the locale must really write decimal commas for this test to mean anything";

    // The same format through CFormat must give a point: width 6 with 2 decimals pads 1.50 with
    // two spaces.
    EXPECT_EQ(zelvora::CFormat("%6.2f", 1.5), QStringLiteral("  1.50"));
    EXPECT_EQ(zelvora::CFormat("(r,g,b)=(%6.2f, %6.2f, %6.2f)", 19.934, 27.335, 160.98),
              QStringLiteral("(r,g,b)=( 19.93,  27.34, 160.98)"));
    // The process's own locale is left as it was.
    std::snprintf(plain, sizeof plain, "%.1f", 2.5);
    // Checked after both CFormat calls, so neither of them left the process switched to the C
    // locale.
    EXPECT_STREQ(plain, "2,5");
}

TEST(CFormat, RoundsAndPadsAsTheCLibraryAndTakesLongTexts)
{
    // 0.125 is exact in binary, so this is a true tie and it rounds down to 0.12.
    EXPECT_EQ(zelvora::CFormat("%6.2f", 0.125), QStringLiteral("  0.12"));  // a tie goes to even
    // -3.142 is six characters, so width 7 adds one leading space.
    EXPECT_EQ(zelvora::CFormat("%7.3f|%d", -3.14159, 42), QStringLiteral(" -3.142|42"));
    // A 1000-character argument checks that the result is not cut short; 1.25 is again an exact
    // tie and becomes 1.2.
    const std::string longText(1000, 'x');
    EXPECT_EQ(zelvora::CFormat("%s%.1f", longText.c_str(), 1.25), QString::fromStdString(longText) + QStringLiteral("1.2"));
}

TEST(CFormat, AppendWritesBytesInTheCLocaleAfterWhatIsThere)
{
    const DecimalCommaLocale locale;
    QByteArray text = "value:";
    // 1234.568 is eight characters, wider than 7, so no padding is added; %u prints 70000
    // unchanged.
    zelvora::CFormatAppend(text, "%7.3f|%u\t", 1234.5678, 70000u);
    EXPECT_EQ(text, QByteArray("value:1234.568|70000\t"));
    const std::string longText(1000, 'y');
    // A second append keeps everything written before and adds the long text after it.
    zelvora::CFormatAppend(text, "%s%.1f", longText.c_str(), 0.5);
    EXPECT_EQ(text, QByteArray("value:1234.568|70000\t") + QByteArray::fromStdString(longText) + "0.5");
}

}  // namespace
