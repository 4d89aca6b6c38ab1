/*
 * Checks reading and writing of date and time text, and the conversion to and from seconds since
 * 1970. Two readers are covered, one for the database's year-first form and one for day-first
 * text, and both answer nullopt for what they cannot read in full.
 */
#include <gtest/gtest.h>

#include "platform/texto_de_data_hora.h"

namespace kelmora::platform {
namespace {

struct CasoDeTexto {
  const char* texto;
  // Chooses the reader: true for day-first text, false for the database's form.
  bool diaPrimeiro;
  std::optional<LocalDateTime> esperado;
};

class DateTimeText : public ::testing::TestWithParam<CasoDeTexto> {};

TEST_P(DateTimeText, Reads) {
  const auto& c = GetParam();
  EXPECT_EQ(c.diaPrimeiro ? LerTextoDiaPrimeiro(c.texto) : LerTextoDoBanco(c.texto), c.esperado)
      << c.texto;
}

// Missing parts count as zero, and ".25" is a fraction of a second, so 250 ms. 29/02/2023 is
// refused because 2023 is no leap year, as are hour 24 and a trailing letter. Year-first text
// given to the day-first reader is refused, not reinterpreted.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeText,
    ::testing::Values(
        CasoDeTexto{"2024-03-05 14:07:09", false, LocalDateTime{2024, 3, 5, 14, 7, 9, 0}},
        CasoDeTexto{"2024-03-05 14:07:09.25", false, LocalDateTime{2024, 3, 5, 14, 7, 9, 250}},
        CasoDeTexto{"2024-03-05T14:07", false, LocalDateTime{2024, 3, 5, 14, 7, 0, 0}},
        CasoDeTexto{"2024-03-05", false, LocalDateTime{2024, 3, 5, 0, 0, 0, 0}},
        CasoDeTexto{"2023-02-29 00:00:00", false, std::nullopt},
        CasoDeTexto{"2024-03-05 24:00:00", false, std::nullopt},
        CasoDeTexto{"2024-03-05 14:07:09x", false, std::nullopt},
        CasoDeTexto{"25/12/2020 18:30:45", true, LocalDateTime{2020, 12, 25, 18, 30, 45, 0}},
        CasoDeTexto{"5/1/2021 9:07:03", true, LocalDateTime{2021, 1, 5, 9, 7, 3, 0}},
        CasoDeTexto{"30/12/1899", true, kDataHoraZero}, CasoDeTexto{"//  :", true, std::nullopt},
        CasoDeTexto{"2024-03-05", true, std::nullopt}));

TEST(DateTimeText, DatabaseTextKeepsMillisecondsOnlyWhenThereAreAny) {
  EXPECT_EQ(TextoDoBanco({2024, 3, 5, 14, 7, 9, 0}), "2024-03-05 14:07:09");
  // Padded to three digits: 7 ms is ".007", since ".7" would mean 700 ms.
  EXPECT_EQ(TextoDoBanco({2024, 3, 5, 14, 7, 9, 7}), "2024-03-05 14:07:09.007");
}

TEST(DateTimeText, SecondsRoundTripAcrossLeapDaysAndBefore1970) {
  // The values have zero milliseconds because the count is in seconds. 2100 is divisible by 4 but
  // no leap year, so 1 March follows 28 February.
  for (const LocalDateTime t :
       {LocalDateTime{1970, 1, 1, 0, 0, 0, 0}, LocalDateTime{2024, 2, 29, 23, 59, 59, 0},
        kDataHoraZero, LocalDateTime{2100, 3, 1, 12, 0, 0, 0}}) {
    EXPECT_EQ(DeSegundosDesde1970(SegundosDesde1970(t)), t);
  }
  // One day and one second: 86400 + 1.
  EXPECT_EQ(SegundosDesde1970({1970, 1, 2, 0, 0, 1, 0}), 86401);
  EXPECT_EQ(SegundosDesde1970({1969, 12, 31, 23, 59, 59, 0}), -1);
}

}  // namespace
}  // namespace kelmora::platform
