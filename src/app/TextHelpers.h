#pragma once

#include "platform/ui/Dialogs.h"

#include <QString>
#include <QVariant>

// Text, SQL and key helpers that every subsystem uses when it puts user text into SQL, cleans typed
// input, reduces a name or number to its clean key, splits a path or fits an article number to its mask.
// Other code relies on the exact character sets and on the results for empty and Null input.
namespace quorvel {

// Doubles every single quote and turns every "|" into a blank, for a literal inside SQL single quotes.
QString SqlQuote(const QString& text);
// The text as an SQL literal: SqlQuote of it inside single quotes. Only where the program's rules want a
// literal; a value from outside is otherwise a bound parameter.
QString SqlText(const QString& text);
// The text as SqlText's literal stores it (every "|" a blank), for a bound value that is stored by the same
// rule as the program's quoted statements.
QString SqlStoredText(const QString& text);

// Removes every character outside the allowed input set (ASCII letters and digits, space, tab, LF, CR,
// FF, VT and the printable ASCII punctuation except "$" and ";"), then the control whitespace, then
// trailing blanks. The first pass's result is written back into `text`. With `endOnly` the first pass
// removes at most the last character, when that one is outside the set.
QString CleanText(QString& text, bool endOnly = false);
// The same for a text that need not be written back.
QString CleanText(const QString& text, bool endOnly = false);
// True when the text is not empty and CleanText and trimming would leave it as it is: only allowed input
// that is no control whitespace, and no blank at either end.
bool IsCleanAndTrimmed(const QString& text);

// Every occurrence of `find` replaced by `replacement` (the first found without regard to case, each later
// one case-sensitively after the inserted replacement), then CleanText and trimmed at both ends. An empty
// text or an empty `find` comes back unchanged and uncleaned.
QString ReplaceText(const QString& text, const QString& find, const QString& replacement);

// Each of the 30 characters `~!@#$%^&*()+=:';{}][<>?,./|\ and the double quote becomes "-" (through
// ReplaceText, so the text is also cleaned and trimmed).
QString ReplaceIllegalChars(const QString& text);

// The clean key: the text's ASCII letters and digits in order, upper-cased, cut to maxLength when above 0.
QString CleanCode(const QString& text, int maxLength = 0);

// True for a database Null (an invalid QVariant or one holding a null value).
bool IsNull(const QVariant& value);

// The value unless it is Null; for Null the default, or an empty text when none is given.
QVariant Nz(const QVariant& value);
QVariant Nz(const QVariant& value, const QVariant& defaultValue);

// Empty text for Null or an object reference; else the value's standard text (as CStr writes it).
QString NullToString(const QVariant& value);

// Typed search text to the text of a LIKE pattern. Mode 1: the user typed "*" and "?"; mode 2: the user
// typed "%" and "_". Dialect 2 is ANSI LIKE ("%", "_", "[%]"), dialect 1 the engine's own ("*", "?").
// With quote 1 the result is wrapped in single quotes.
QString ParseSearchText(const QString& text, int mode, int dialect = 2, int quote = 0);

// True when the name holds none of ? / , < > { * : | (an acceptable file name). Mode 1 first cuts the
// name at its first NUL and strips the folder part; mode 0 also rejects a backslash.
bool IsValidFileName(const QString& name, int mode);
// The same check under the name the advisor SPIR import uses.
inline bool HasIllegalFileChars(const QString& name, int mode)
{
    return IsValidFileName(name, mode);
}

// True when the text is an acceptable e-mail address.
bool IsValidEmail(const QString& text);

// The text after the last "/"; the whole path when it has none.
QString GetFileNameFromPath(const QString& path);
// The path up to and including its last "/"; empty when it has none.
QString GetFolderFromPath(const QString& path);

// Lays the value into the article mask: each "#", "A" or "a" takes the value's next character (a blank
// when there is none), every other mask character is copied. The result has the mask's length.
QString FormatArticleNo(const QString& value, const QString& mask);
// The reverse: the value's characters at the placeholder positions of the mask.
QString CheckArticleMask(const QString& value, const QString& mask);

// How the shared procedures and the windows report an unexpected error: "Error " + number + " : " +
// description, with the critical icon (or the one given) and the program's title.
void ShowErrorMessage(int number, const QString& description, int icon = ui::vbCritical);
// The form of the procedures whose message names them: "Error " + number + " in " + procedure + ": " +
// description, likewise.
QString ErrorMessageIn(const QString& procedure, int number, const QString& description);
void ShowErrorMessageIn(const QString& procedure, int number, const QString& description);
// The short form of the core's window procedures: number + ": " + description, likewise.
void ShowShortErrorMessage(int number, const QString& description, int icon = ui::vbCritical);

} // namespace quorvel
