/*
 * Reads, checks and stores the four title button settings kept in DEFAULTS. Array index 0 to 3
 * stands for column ObjButton1 to ObjButton4 in both reading and saving.
 */
#include "coding/BomTitleButtons.h"

#include "app/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/RowReader.h"

namespace quorvel {

const QStringList& BomButtonChoices()
{
    static const QStringList choices = {"Object type", "Manuf full name", "Manuf Abbrev name",
                                        "Manuf. Eqpt description", "Manuf Model/ Type No.", "Empty"};
    return choices;
}

bool IsNoBomButton(const QString& setting)
{
    return setting.isEmpty() || setting == QLatin1String("Empty");
}

BomButtons ReadBomButtons(db::Database& db)
{
    BomButtons buttons;
    db::RowReader rows(db, QStringLiteral("SELECT ObjButton1, ObjButton2, ObjButton3, ObjButton4 FROM DEFAULTS"));
    if (rows.next()) {
        for (int i = 0; i < 4; ++i)
            buttons[i] = rows.text(i);
    }
    return buttons;
}

QString ReadBomButton(db::Database& db, int button)
{
    // A column name can't be a bound parameter, so the number goes into the SQL text; the caller
    // must keep it within 1 to 4.
    db::RowReader rows(db, QStringLiteral("SELECT ObjButton%1 FROM DEFAULTS").arg(button));
    return rows.next() ? rows.text(0) : QString();
}

bool BomButtonsRepeat(const BomButtons& buttons)
{
    // Compares each pair once. "Object type", "Empty", "Empty", "Object type" repeats through the
    // first and fourth, while the two "Empty" don't count. The second of a pair needs no test of
    // its own, since it equals a setting that names a field.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (IsNoBomButton(buttons[i]))
            continue;
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            if (buttons[i] == buttons[j])
                return true;
        }
    }
    return false;
}

void SaveBomButtons(db::Database& db, const BomButtons& buttons)
{
    db.execute(QStringLiteral("UPDATE DEFAULTS SET ObjButton1 = ?, ObjButton2 = ?, ObjButton3 = ?, ObjButton4 = ?"),
               {SqlStoredText(buttons[0]), SqlStoredText(buttons[1]), SqlStoredText(buttons[2]),
                SqlStoredText(buttons[3])});
}

} // namespace quorvel
