/*
 * Matches text against patterns in which * stands for a run of characters, ? for one character, #
 * for one digit and [...] for a set, ignoring case. A pattern is compiled into case-folded tokens,
 * and the text is folded as it is compared. One matcher serves both a direct call on strings and
 * an SQL function, which keeps the compiled pattern between rows where SQLite allows it.
 */
#include "platform/db/Like.h"

#include <QList>
#include <sqlite3.h>

namespace quorvel::db {

namespace {

struct Token {
    enum Kind { Any, One, Digit, Literal, Set } kind = Literal;
    char32_t ch = 0;
    bool negated = false;
    QList<QPair<char32_t, char32_t>> ranges; // of a Set
};

// Folds one character to one, so "ß" does not match "ss".
char32_t fold(char32_t c)
{
    return QChar::toCaseFolded(c);
}

QList<Token> compile(const QString& pattern)
{
    QList<Token> tokens;
    const QList<uint> cps = pattern.toUcs4();
    for (qsizetype i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        Token t;
        if (c == U'*') {
            // A run of stars matches what one does: "a**b" compiles to three tokens.
            if (!tokens.isEmpty() && tokens.last().kind == Token::Any)
                continue;
            t.kind = Token::Any;
        } else if (c == U'?') {
            t.kind = Token::One;
        } else if (c == U'#') {
            t.kind = Token::Digit;
        } else if (c == U'[' && cps.indexOf(U']', i + 1) > i) {
            qsizetype j = i + 1;
            if (cps[j] == U'!') {
                t.negated = true;
                ++j;
            }
            const qsizetype close = cps.indexOf(U']', j);
            if (close < 0) { // "[!" without a closing bracket
                t = Token{};
                t.ch = fold(c);
                tokens.append(t);
                continue;
            }
            t.kind = Token::Set;
            for (qsizetype k = j; k < close; ++k) {
                const char32_t lo = fold(cps[k]);
                char32_t hi = lo;
                // A hyphen makes a range only between two characters of the set: "[A-Cx]" gives a
                // to c and x to x, while in "[a-]" the hyphen stands for itself.
                if (k + 2 < close && cps[k + 1] == U'-') {
                    hi = fold(cps[k + 2]);
                    k += 2;
                }
                t.ranges.append({lo, hi});
            }
            i = close;
            if (t.ranges.isEmpty() && !t.negated)
                continue; // "[]" matches the empty string
        } else {
            // Also a "[" that no "]" follows, so "a[b" matches as plain text.
            t.ch = fold(c);
        }
        tokens.append(t);
    }
    return tokens;
}

bool matchOne(const Token& t, char32_t c)
{
    switch (t.kind) {
    case Token::One: return true;
    case Token::Digit: return c >= U'0' && c <= U'9';
    case Token::Literal: return t.ch == c;
    case Token::Set: {
        bool in = false;
        for (const auto& r : t.ranges)
            if (c >= r.first && c <= r.second) {
                in = true;
                break;
            }
        return in != t.negated;
    }
    case Token::Any: break;
    }
    return false;
}

// Wildcard matching with one backtracking point per "*"; foldedAt(i) gives the i-th character of the
// text, case-folded.
template <class FoldedAt>
bool matchFolded(const QList<Token>& tokens, qsizetype size, FoldedAt foldedAt)
{
    // starP is the last star met, -1 before the first; starT is where the text after that star's
    // share begins.
    qsizetype ti = 0, pi = 0, starP = -1, starT = 0;
    while (ti < size) {
        if (pi < tokens.size() && tokens[pi].kind == Token::Any) {
            starP = pi++;
            starT = ti;
        } else if (pi < tokens.size() && matchOne(tokens[pi], foldedAt(ti))) {
            ++pi;
            ++ti;
        } else if (starP >= 0) {
            // On a mismatch the last star takes one character more. With "*ab" on "aab", b fails
            // at index 1, so pi and ti both go back to 1 and the rest matches. Earlier stars need
            // no retry: the last can take whatever they would.
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    // Stars left over match nothing; another token left means the text ended too soon.
    while (pi < tokens.size() && tokens[pi].kind == Token::Any)
        ++pi;
    return pi == tokens.size();
}

bool match(const QList<Token>& tokens, const QList<uint>& text)
{
    return matchFolded(tokens, text.size(), [&text](qsizetype i) { return fold(text[i]); });
}

// Matches a text given as UTF-8 bytes: plain ASCII (most stored texts) directly, any other by its
// code points.
bool matchUtf8(const QList<Token>& tokens, const unsigned char* bytes, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        if (bytes[i] >= 0x80)
            return match(tokens, QString::fromUtf8(reinterpret_cast<const char*>(bytes), size).toUcs4());
    }
    // In ASCII a byte's index is its character's, and lowering A to Z gives what fold gives.
    return matchFolded(tokens, size, [bytes](qsizetype i) {
        const unsigned char c = bytes[i];
        return char32_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    });
}

QString argText(sqlite3_value* v)
{
    // Converted first, because the byte count below must be that of the UTF-16 form.
    const auto* data = static_cast<const char16_t*>(sqlite3_value_text16(v));
    return QString::fromUtf16(data, sqlite3_value_bytes16(v) / 2);
}

void likeFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // like(pattern, text): "text LIKE pattern".
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* tokens = static_cast<QList<Token>*>(sqlite3_get_auxdata(ctx, 0));
    if (!tokens) {
        tokens = new QList<Token>(compile(argText(argv[0])));
        // SQLite owns the list from here and may delete it at once, so the pointer is fetched
        // again before use.
        sqlite3_set_auxdata(ctx, 0, tokens, [](void* p) { delete static_cast<QList<Token>*>(p); });
        tokens = static_cast<QList<Token>*>(sqlite3_get_auxdata(ctx, 0));
        if (!tokens) { // SQLite dropped it: the pattern is not constant
            const QList<Token> once = compile(argText(argv[0]));
            sqlite3_result_int(ctx, match(once, argText(argv[1]).toUcs4()) ? 1 : 0);
            return;
        }
    }
    const auto* text = static_cast<const unsigned char*>(sqlite3_value_text(argv[1]));
    sqlite3_result_int(ctx, matchUtf8(*tokens, text, sqlite3_value_bytes(argv[1])) ? 1 : 0);
}

} // namespace

bool jetLike(const QString& text, const QString& pattern)
{
    return match(compile(pattern), text.toUcs4());
}

// Replaces, on this connection, the two-argument like() behind the LIKE operator; LIKE with ESCAPE
// calls the three-argument form, which stays as it was.
void installJetLike(sqlite3* db)
{
    sqlite3_create_function(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr, nullptr);
}

} // namespace quorvel::db
