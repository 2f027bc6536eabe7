#pragma once

#include "common/decimal.h"

#include <QString>

namespace common {

// The number in Thai digits for report layouts: rounded to two decimals
// halves away from zero, written with ',' between groups of three integer
// digits, then each digit 0 to 9 replaced by THAI DIGIT ZERO to NINE; the
// commas, the point and a minus sign stay. 1234567.891 gives the Thai digits
// of "1,234,567.89". Numbers beyond nine integer digits are written whole.
QString tnumber(const Decimal& number);

// The first 20 characters (code points) of text with each digit 0 to 9
// replaced by its Thai digit and the other characters kept, then trimmed of
// blanks. Characters after the 20th are dropped, blanks among them counted.
QString tchar(const QString& text);

// The amount in baht in Thai words for documents, for 1 to 99,999,999.99
// baht: "หนึ่งพันสองร้อยสามสิบสี่บาทห้าสิบสตางค์" for 1234.50. The amount is
// first rounded to satang, halves away from zero. A units digit 1 is "เอ็ด"
// after a tens digit other than 0 and "หนึ่ง" otherwise (101 gives
// "หนึ่งร้อยหนึ่งบาทถ้วน"). Empty text when the rounded amount is below one
// baht, satang or not, and for negative amounts; from 100,000,000 baht on it
// gives the text of thTextAmount.
QString tbath(const Decimal& amount);

// The amount in baht in Thai words for any positive amount, "ล้าน" repeated
// for each further group of six digits (1,000,000,000,000 gives
// "หนึ่งล้านล้านบาทถ้วน"). Rounded to satang first, halves away from zero.
// Below one baht it gives the satang words alone ("ห้าสิบสตางค์"). Empty text
// when the rounded amount is 0 or the amount is negative. Agrees with tbath
// from 1 to 99,999,999.99.
QString thTextAmount(const Decimal& amount);

} // namespace common
