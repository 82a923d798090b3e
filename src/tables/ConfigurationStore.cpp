/*
 * Reads and writes the settings in the DEFAULTS table, of which the first row is read.
 * SaveConfiguration updates the table or, when it is empty, creates a row that takes its company,
 * currency and unit of measure from the first record of each of those tables. If one of them is
 * empty, it returns a refusal before anything is written, and ConfigurationSaveMessage turns that
 * into text for the user.
 */
#include "tables/ConfigurationStore.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workspace.h"

namespace quorvel {

std::optional<ConfigurationValues> ReadConfiguration(db::Database& db)
{
    const db::Recordset rs = db.openRecordset(QStringLiteral("DEFAULTS"));
    if (rs.eof())
        return std::nullopt;
    auto text = [&](const char* field) { return NullToString(rs.field(QString::fromLatin1(field))); };
    // Filled by position, so the order must follow the members of ConfigurationValues. Two texts
    // swapped here would still compile.
    return ConfigurationValues{text("ArticleMask"),
                               text("UserDefLabel1"),
                               text("UserDefLabel2"),
                               text("ProgressControlIndicatorA"),
                               text("ProgressControlIndicatorB"),
                               text("ProgressControlIndicatorC")};
}

bool AnySparePart(db::Database& db)
{
    // One row is enough for the answer, so the query stops there.
    return !db.openRecordset(QStringLiteral("SELECT SparePartID FROM SPAREPART LIMIT 1")).eof();
}

ConfigurationSave SaveConfiguration(db::Database& db, db::Workspace& wsp, const ConfigurationValues& v,
                                    bool clearCodeRanges)
{
    // This order must match both statements below: the texts fill the six placeholders of the
    // UPDATE and the last six of the ten in the INSERT.
    QVariantList texts;
    for (const QString* text : {&v.userDefLabel1, &v.userDefLabel2, &v.groupA, &v.groupB, &v.groupC, &v.articleMask})
        texts << SqlStoredText(*text);
    QString sql;
    QVariantList params;
    if (!db.openRecordset(QStringLiteral("DEFAULTS")).eof()) {
        sql = QStringLiteral("UPDATE DEFAULTS SET [UserDefLabel1] = ?, [UserDefLabel2] = ?, "
                             "[ProgressControlIndicatorA] = ?, [ProgressControlIndicatorB] = ?, "
                             "[ProgressControlIndicatorC] = ?, [ArticleMask] = ?");
        params = texts;
    } else {
        const db::Recordset company = db.openRecordset(QStringLiteral("COMPANY"));
        // The checks run in the order company, currency, unit, so with several tables empty only
        // the first is reported.
        if (company.eof())
            return ConfigurationSave::NoCompany;
        const db::Recordset currency = db.openRecordset(QStringLiteral("Currencie"));
        if (currency.eof())
            return ConfigurationSave::NoCurrency;
        const db::Recordset unit = db.openRecordset(QStringLiteral("Measure"));
        if (unit.eof())
            return ConfigurationSave::NoUnit;
        sql = QStringLiteral("INSERT INTO DEFAULTS (SupplierCompany, FocalPointName, Currency, UnitOfMeasure, "
                             "UserDefLabel1, UserDefLabel2, ProgressControlIndicatorA, ProgressControlIndicatorB, "
                             "ProgressControlIndicatorC, ArticleMask) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // These four values go ahead of the six texts. The contact person is a copy, which
        // UpdateCompany rewrites when that company is changed.
        params = {company.field(QStringLiteral("CompanyID")),
                  NullToString(company.field(QStringLiteral("FocalPoint"))),
                  currency.field(QStringLiteral("ISOCODE")), unit.field(QStringLiteral("MeasureCode"))};
        params += texts;
    }
    db::TransactionGuard transaction(wsp);
    db.execute(sql, params);
    // Without a WHERE clause this clears the ranges of all projects. It shares the transaction
    // with the settings, so both changes take effect or neither does.
    if (clearCodeRanges)
        db.execute(QStringLiteral("UPDATE PROJECT SET [Srange] = NULL, [Erange] = NULL, [Addition] = NULL"));
    transaction.commit();
    return ConfigurationSave::Saved;
}

QString ConfigurationSaveMessage(ConfigurationSave refusal)
{
    const QString tail = QStringLiteral("\noption in the tables menu to assure that the system will\n"
                                        "be configured correctly");
    switch (refusal) {
    case ConfigurationSave::NoCompany:
        return QStringLiteral("Please first fill in a company in the supplier & Manufacturer") + tail;
    case ConfigurationSave::NoCurrency: return QStringLiteral("Please first fill in a currency in the currency") + tail;
    case ConfigurationSave::NoUnit: return QStringLiteral("Please first fill in a unit of measure in the measure") + tail;
    case ConfigurationSave::Saved: break;
    }
    return {};
}

} // namespace quorvel
