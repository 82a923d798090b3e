#pragma once

#include <QString>
#include <array>

// The records of the supplier exchange file and the rules that compute its values: the header, the
// client data ("0010"), the SPIR ("0020") and one part line ("0030") per combination of an equipment's
// units and spare-part links.
namespace quorvel {

inline const QString SupplierFileVersion = QStringLiteral("0006");
inline const QString SupplierFileBuild = QStringLiteral("6001");

// "0001;Keldrax Version 7.0.0. Supplier;" + version + ";" + build + ";".
QString BuildHeaderRecord(const QString& version, const QString& build);

// "0010;" and the eight values, each followed by ";". The texts are given in their field form; the rate
// (already multiplied by 1000) is written as a number.
QString BuildProjectRecord(const QString& plantNo, const QString& plant, const QString& projectName,
                           const QString& operatingCompany, double rate, const QString& currency, const QString& reason,
                           const QString& purchaseOrder);

// The 17 values of the SPIR record, in field form; "0020;" and each value followed by ";".
using SpirRecordFields = std::array<QString, 17>;
QString BuildSpirRecord(const SpirRecordFields& fields);

// The 60 values of a part line, in field form (index 0 is field 1); "0030;" and each value followed by
// ";", the serial and tag number (fields 7 and 8) trimmed.
using PartLineFields = std::array<QString, 60>;
QString BuildPartLineRecord(const PartLineFields& fields);

// The revision after an export: the stored revision with "," read as ".", its whole part raised by one
// and the decimals kept ("0.00" gives "1.00", "9,00" gives "10.00"). A revision without "." or ","
// raises run-time error 5.
QString NewRevision(const QString& stored);

// The price field of a part line: price P in currency Q (rate rq per dollar) converted to the chosen
// currency (rate r per dollar), adjusted by the percentage and rounded half to even, in thousandths
// of the currency unit. A price of 0 is "0" in the part's own currency; otherwise the currency is the
// chosen one. rq must not be 0 for a non-zero price.
struct ConvertedPrice {
    QString price;
    QString currency;
};
ConvertedPrice ConvertPrice(double price, const QString& partCurrency, double partRate, const QString& chosenCurrency,
                            double chosenRate, double adjustment);

} // namespace quorvel
