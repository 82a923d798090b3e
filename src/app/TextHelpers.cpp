/*
 * Works on text character by character, mostly building a new string and leaving the argument
 * alone. Small character tests carry the rules: the cleaning functions share the allowed-input and
 * control-whitespace tests, the two mask functions the placeholder test, so a change to one test
 * moves each function built on it. The functions that show a message box first ask
 * SaidDatabaseBusy and show nothing when it answers true.
 */
#include "app/TextHelpers.h"
#include "app/frmWaitForDatabase.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/Dialogs.h"

#include <iterator>

namespace quorvel {

namespace {

// The ranges are spelled out because QChar's own letter test also accepts letters such as é, and
// CleanCode's upper-casing arithmetic holds for ASCII only.
bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool isControlWhitespace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
}

// The allowed input set: ASCII letters and digits, the six ASCII whitespace characters and the printable
// ASCII punctuation except "$" and ";".
bool isAllowedInput(QChar c)
{
    const char16_t u = c.unicode();
    if (isControlWhitespace(c))
        return true;
    return u >= 0x20 && u <= 0x7E && u != u'$' && u != u';';
}

bool isMaskPlaceholder(QChar c)
{
    return c == u'#' || c == u'A' || c == u'a';
}

} // namespace

// Doubling keeps a quote from ending the literal: "O'Neil|2" becomes "O''Neil 2".
QString SqlQuote(const QString& text)
{
    QString result;
    result.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == u'\'')
            result += QStringLiteral("''");
        else if (c == u'|')
            result += u' ';
        else
            result += c;
    }
    return result;
}

QString SqlText(const QString& text)
{
    return QLatin1Char('\'') + SqlQuote(text) + QLatin1Char('\'');
}

QString SqlStoredText(const QString& text)
{
    QString result = text;
    return result.replace(u'|', u' ');
}

// For "a", a tab and "$b " the first pass drops the "$" and writes "a", the tab and "b " back into
// text; the second pass drops the tab and RTrim the last blank, so the result is "ab".
QString CleanText(QString& text, bool endOnly)
{
    QString firstPass;
    if (endOnly) {
        firstPass = text;
        // One character at most goes: "ab$$" becomes "ab$", and a disallowed character further in
        // stays.
        if (!firstPass.isEmpty() && !isAllowedInput(firstPass.back()))
            firstPass.chop(1);
    } else {
        firstPass.reserve(text.size());
        for (QChar c : std::as_const(text)) {
            if (isAllowedInput(c))
                firstPass += c;
        }
    }
    text = firstPass;

    QString result;
    result.reserve(firstPass.size());
    for (QChar c : std::as_const(firstPass)) {
        if (!isControlWhitespace(c))
            result += c;
    }
    return runtime::RTrim(result);
}

QString CleanText(const QString& text, bool endOnly)
{
    QString copy = text;
    // The copy is not const, so this picks the overload that writes back; passing text itself
    // would call this function again without end.
    return CleanText(copy, endOnly);
}

bool IsCleanAndTrimmed(const QString& text)
{
    if (text.isEmpty() || text.front() == u' ' || text.back() == u' ')
        return false;
    for (const QChar c : text)
        if (isControlWhitespace(c) || !isAllowedInput(c))
            return false;
    return true;
}

QString ReplaceText(const QString& text, const QString& find, const QString& replacement)
{
    if (text.isEmpty() || find.isEmpty())
        return text;
    // Most texts hold nothing to replace or clean: they are handed back without a copy.
    if (IsCleanAndTrimmed(text) && !text.contains(find, Qt::CaseInsensitive))
        return text;
    QString result = text;
    qsizetype pos = result.indexOf(find, 0, Qt::CaseInsensitive);
    // The search goes on behind the inserted text, so a replacement that contains find cannot
    // loop. Replacing "A" by "-" in "aAa" takes the first "a" without regard to case, then only
    // the capital, and gives "--a".
    while (pos >= 0) {
        result.replace(pos, find.size(), replacement);
        pos = result.indexOf(find, pos + replacement.size(), Qt::CaseSensitive);
    }
    return runtime::Trim(CleanText(result));
}

QString ReplaceIllegalChars(const QString& text)
{
    static const QString illegal = QStringLiteral("`~!@#$%^&*()+=:';{}][<>?,./|\\\"");
    QString result = text;
    for (QChar c : illegal)
        result = ReplaceText(result, QString(c), QStringLiteral("-"));
    return result;
}

QString CleanCode(const QString& text, int maxLength)
{
    // Keys are made by the hundred thousand (an import makes several per line): the characters kept
    // are collected on the stack and added at once. The key is never the null text.
    QString key;
    key.reserve(text.size());
    char16_t kept[64];
    qsizetype count = 0;
    for (QChar c : text) {
        if (!isAsciiLetterOrDigit(c))
            continue;
        const char16_t u = c.unicode();
        kept[count++] = u >= u'a' ? char16_t(u - (u'a' - u'A')) : u;
        if (count == qsizetype(std::size(kept))) {
            key.append(reinterpret_cast<const QChar*>(kept), count);
            count = 0;
        }
    }
    key.append(reinterpret_cast<const QChar*>(kept), count);
    // The cut counts kept characters, not those of the input: "ab-12" with maxLength 3 gives
    // "AB1".
    if (maxLength > 0)
        key.truncate(maxLength);
    return key;
}

bool IsNull(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

QVariant Nz(const QVariant& value)
{
    return Nz(value, QVariant(QStringLiteral("")));
}

QVariant Nz(const QVariant& value, const QVariant& defaultValue)
{
    return IsNull(value) ? defaultValue : value;
}

QString NullToString(const QVariant& value)
{
    if (IsNull(value) || value.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return {};
    return runtime::CStr(value);
}

QString ParseSearchText(const QString& text, int mode, int dialect, int quote)
{
    QString result;
    result.reserve(text.size() + 8);
    // In dialect 2 "a*b?" becomes "a%b_%" and "50%" becomes "50[%]%": a typed "%" is matched
    // literally, and the closing "%" added below lets more text follow.
    if (mode == 1) {
        for (QChar c : text) {
            if (c == u'\'')
                result += QStringLiteral("''");
            else if (dialect == 2 && c == u'?')
                result += u'_';
            else if (dialect == 2 && c == u'*')
                result += u'%';
            else if (dialect == 2 && c == u'%')
                result += QStringLiteral("[%]");
            else
                result += c;
        }
        if (dialect == 2 && !result.endsWith(u'%'))
            result += u'%';
    } else if (mode == 2) {
        // The dialect plays no part here; the wildcards come out as the engine's own, so "a%b_"
        // becomes "a*b?".
        for (QChar c : text) {
            if (c == u'\'')
                result += QStringLiteral("''");
            else if (c == u'_')
                result += u'?';
            else if (c == u'%')
                result += u'*';
            else
                result += c;
        }
    } else {
        result = text;
    }
    if (quote == 1)
        return u'\'' + result + u'\'';
    return result;
}

bool IsValidFileName(const QString& name, int mode)
{
    QString checked = name;
    // The folder goes before the check, so the ":" and "/" in "C:/data/a.txt" do not reject it;
    // only "a.txt" is tested.
    if (mode == 1) {
        const qsizetype nul = checked.indexOf(QChar(0));
        if (nul >= 0)
            checked.truncate(nul);
        checked = checked.mid(checked.lastIndexOf(u'/') + 1);
    }
    static const QString rejected = QStringLiteral("?/,<>{*:|");
    for (QChar c : std::as_const(checked)) {
        if (rejected.contains(c))
            return false;
    }
    return !(mode == 0 && checked.contains(u'\\'));
}

bool IsValidEmail(const QString& text)
{
    if (!text.contains(u'@'))
        return false;
    static const QString allowed = QStringLiteral("abcdefghijklmnopqrstuvwxyz1234567890@.-_");
    for (QChar c : text) {
        // The 128 test is needed because some characters outside ASCII have an ASCII lower case,
        // such as the Kelvin sign, which becomes "k".
        if (c.unicode() >= 128 || !allowed.contains(c.toLower()))
            return false;
    }
    const QStringList parts = text.split(u'@');
    if (parts.size() != 2)
        return false;
    const QString& local = parts.at(0);
    const QString& domain = parts.at(1);
    // split keeps empty pieces, so a leading, trailing or doubled dot, or nothing before the "@",
    // is refused here.
    for (const QString& piece : local.split(u'.')) {
        if (piece.isEmpty())
            return false;
    }
    if (local.size() < 2 || !domain.contains(u'.'))
        return false;
    for (const QString& piece : domain.split(u'.')) {
        if (piece.size() < 2)
            return false;
    }
    return true;
}

QString GetFileNameFromPath(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// Without a "/" lastIndexOf gives -1, so left(0) is empty while GetFileNameFromPath's mid(0) is
// the whole path; the two results always join back to the path.
QString GetFolderFromPath(const QString& path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

// "1234" in the mask "##-###" gives "12-34 ", the missing character becoming a blank. Characters
// beyond the last placeholder are dropped.
QString FormatArticleNo(const QString& value, const QString& mask)
{
    QString result;
    result.reserve(mask.size());
    qsizetype j = 0;
    for (QChar m : mask) {
        if (isMaskPlaceholder(m)) {
            result += j < value.size() ? value.at(j) : QChar(u' ');
            ++j;
        } else {
            result += m;
        }
    }
    return result;
}

// Reads by position and stops at the end of the shorter text. "12-34 " with "##-###" gives "1234
// ", so a padding blank comes back too.
QString CheckArticleMask(const QString& value, const QString& mask)
{
    QString result;
    for (qsizetype i = 0; i < mask.size() && i < value.size(); ++i) {
        if (isMaskPlaceholder(mask.at(i)))
            result += value.at(i);
    }
    return result;
}

void ShowErrorMessage(int number, const QString& description, int icon)
{
    if (SaidDatabaseBusy(number))
        return;
    ui::MsgBox(QStringLiteral("Error ") + QString::number(number) + QStringLiteral(" : ") + description, icon);
}

// Leaves the SaidDatabaseBusy question to ShowErrorMessageIn, which asks it first.
QString ErrorMessageIn(const QString& procedure, int number, const QString& description)
{
    return QStringLiteral("Error ") + QString::number(number) + QStringLiteral(" in ") + procedure +
           QStringLiteral(": ") + description;
}

void ShowErrorMessageIn(const QString& procedure, int number, const QString& description)
{
    if (SaidDatabaseBusy(number))
        return;
    ui::MsgBox(ErrorMessageIn(procedure, number, description), ui::vbCritical);
}

void ShowShortErrorMessage(int number, const QString& description, int icon)
{
    if (SaidDatabaseBusy(number))
        return;
    ui::MsgBox(QString::number(number) + QStringLiteral(": ") + description, icon);
}

} // namespace quorvel
