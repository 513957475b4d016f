/*
 * Parses an edit mask into a list of positions and keeps the characters typed into them. EditMask
 * is fixed once built: it says which positions are literals, which characters an input position
 * takes and how their case changes. MaskedText holds one cell per mask position and asks the
 * mask's accept() before storing a character from setText() or insert(). A null QChar means
 * "unfilled" in a cell and "refused" from accept(), and the cells of literal positions stay null
 * throughout. The text getters combine literals and cells afresh on each call.
 */
#include "platform/ui/EditMask.h"

#include <QStringList>

namespace zalp {

namespace {

// Splits at ';' that are not escaped by '\'.
QStringList splitFields(const QString& text) {
    QStringList fields;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        // The backslash is kept with its character, because the mask parser resolves the escape
        // later. "00\;0;0" splits into "00\;0" and "0". A backslash at the very end is copied as
        // it is.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            current += c;
            current += text[++i];
        } else if (c == QLatin1Char(';')) {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // Added even when empty, so the result has at least one field and a trailing ';' yields an
    // empty last one.
    fields << current;
    return fields;
}

} // namespace

EditMask::EditMask(const QString& maskText) : maskText_(maskText) {
    const QStringList fields = splitFields(maskText);
    // Only "0" drops the literals; any other content, even an empty field, keeps them.
    if (fields.size() > 1)
        keepLiterals_ = fields[1].trimmed() != QLatin1String("0");
    // "99;1;" has an empty third field and shows spaces, while "99;1" has none and keeps the
    // default "_".
    if (fields.size() > 2)
        blank_ = fields[2].isEmpty() ? QLatin1Char(' ') : fields[2][0];
    const QString m = fields.value(0);
    Case charCase = Case::None;
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        Position p;
        // Each position takes the case mode in force when it is reached, so ">" and "<" affect
        // only what comes after them.
        p.charCase = charCase;
        switch (c.unicode()) {
        case '!':
            // The continue goes to the next mask character and skips the push_back below.
            // Directives therefore take up no position, whereas cases that break add one. "!"
            // works anywhere in the mask.
            reversed_ = true;
            continue;
        case '>':
            charCase = Case::Upper;
            continue;
        case '<':
            // "<>" has to be recognised as a pair here. Read singly, "<" would set lower case and
            // ">" would then switch to upper case.
            if (i + 1 < m.size() && m[i + 1] == QLatin1Char('>')) {
                ++i;
                charCase = Case::None;
            } else {
                charCase = Case::Lower;
            }
            continue;
        // The escaped character is consumed here, so it never reaches the switch as a mask code:
        // "\0" is a literal zero. A backslash with nothing after it stands for itself.
        case '\\':
            if (i + 1 < m.size())
                p.literal = m[++i];
            else
                p.literal = c;
            break;
        case '_':
            p.literal = QLatin1Char(' ');
            break;
        case '0':
            p.slot = Slot::Digit, p.required = true;
            break;
        case '9':
            p.slot = Slot::Digit;
            break;
        case '#':
            p.slot = Slot::DigitOrSign;
            break;
        case 'L':
            p.slot = Slot::Letter, p.required = true;
            break;
        case 'l':
            p.slot = Slot::Letter;
            break;
        case 'A':
            p.slot = Slot::AlphaNum, p.required = true;
            break;
        case 'a':
            p.slot = Slot::AlphaNum;
            break;
        case 'C':
            p.slot = Slot::Any, p.required = true;
            break;
        case 'c':
            p.slot = Slot::Any;
            break;
        default:
            p.literal = c;
        }
        positions_.push_back(p);
    }
}

int EditMask::inputCount() const {
    int n = 0;
    for (const auto& p : positions_)
        n += p.slot != Slot::Literal;
    return n;
}

QChar EditMask::accept(int pos, QChar c) const {
    // Out-of-range positions are refused like unsuitable characters, so callers need only one null
    // check.
    if (pos < 0 || pos >= length())
        return {};
    const Position& p = at(pos);
    bool ok = false;
    switch (p.slot) {
    case Slot::Literal:
        return {};
    case Slot::Digit:
        // isDigit() also holds for digits of other scripts; the limit of 128 narrows it to 0 to 9.
        // Letters are not limited, so accented ones pass.
        ok = c.isDigit() && c.unicode() < 128;
        break;
    case Slot::DigitOrSign:
        ok = (c.isDigit() && c.unicode() < 128) || c == QLatin1Char('+') || c == QLatin1Char('-');
        break;
    case Slot::Letter:
        ok = c.isLetter();
        break;
    case Slot::AlphaNum:
        ok = c.isLetterOrNumber();
        break;
    case Slot::Any:
        // A space is refused even here, because in a value it stands for an unfilled position.
        ok = c.isPrint() && c != QLatin1Char(' ');
        break;
    }
    if (!ok)
        return {};
    if (p.charCase == Case::Upper)
        return c.toUpper();
    if (p.charCase == Case::Lower)
        return c.toLower();
    return c;
}

// The cells are sized from mask_, not from the parameter, which has already been moved from. This
// relies on mask_ being declared before cells_ in the class.
MaskedText::MaskedText(EditMask mask) : mask_(std::move(mask)), cells_(size_t(mask_.length())) {}

void MaskedText::clear() {
    std::fill(cells_.begin(), cells_.end(), QChar());
}

bool MaskedText::isBlank() const {
    // Literal positions need no check, since their cells are never filled.
    for (QChar c : cells_)
        if (!c.isNull())
            return false;
    return true;
}

bool MaskedText::isComplete() const {
    // Optional positions are ignored, so a mask without required positions is complete even when
    // blank.
    for (int i = 0; i < mask_.length(); ++i)
        if (mask_.at(i).required && cells_[size_t(i)].isNull())
            return false;
    return true;
}

QString MaskedText::editText() const {
    QString s;
    s.reserve(mask_.length());
    for (int i = 0; i < mask_.length(); ++i) {
        if (mask_.isLiteral(i))
            s += mask_.at(i).literal;
        else
            s += cells_[size_t(i)].isNull() ? mask_.blank() : cells_[size_t(i)];
    }
    return s;
}

QString MaskedText::textWithLiterals() const {
    QString s;
    s.reserve(mask_.length());
    for (int i = 0; i < mask_.length(); ++i) {
        // Unfilled positions become spaces and not the mask's blank, so the length always equals
        // the mask's and each character keeps its place.
        if (mask_.isLiteral(i))
            s += mask_.at(i).literal;
        else
            s += cells_[size_t(i)].isNull() ? QLatin1Char(' ') : cells_[size_t(i)];
    }
    return s;
}

QString MaskedText::textWithoutLiterals() const {
    QString s;
    for (int i = 0; i < mask_.length(); ++i)
        if (!mask_.isLiteral(i))
            s += cells_[size_t(i)].isNull() ? QLatin1Char(' ') : cells_[size_t(i)];
    return s;
}

QString MaskedText::text() const {
    return mask_.keepsLiterals() ? textWithLiterals() : textWithoutLiterals();
}

void MaskedText::setText(const QString& value) {
    // Both fill methods write only the cells they reach, so old characters would survive without
    // this.
    clear();
    if (mask_.reversed())
        fillReverse(value);
    else
        fillForward(value);
}

// Walks positions and characters together: a character equal to the literal at a literal
// position is consumed with it, a blank leaves an input position unfilled, a refused
// character is dropped.
void MaskedText::fillForward(const QString& value) {
    int i = 0;
    for (int p = 0; p < mask_.length() && i < value.size();) {
        const QChar c = value[i];
        if (mask_.isLiteral(p)) {
            // The literal position is passed either way, but the character is used up only if it
            // matches. That is how "01022024" and "01/02/2024" both fill "00/00/0000".
            if (c == mask_.at(p).literal)
                ++i;
            ++p;
            continue;
        }
        // Tested before accept(), so a character equal to the mask's blank counts as unfilled even
        // where the position would take it.
        if (c == QLatin1Char(' ') || c == mask_.blank()) {
            ++i, ++p;
            continue;
        }
        const QChar a = mask_.accept(p, c);
        ++i;
        if (!a.isNull()) {
            cells_[size_t(p++)] = a;
            continue;
        }
        // A literal met early closes a short group: jump past that literal.
        for (int l = p + 1; l < mask_.length(); ++l) {
            if (mask_.isLiteral(l) && mask_.at(l).literal == c) {
                p = l + 1;
                break;
            }
        }
    }
}

// Mirror image of fillForward, from the last position leftwards. With "!99/99", "1/2" puts 2 at
// position 4, jumps over the "/" and puts 1 at position 1, giving " 1/ 2".
void MaskedText::fillReverse(const QString& value) {
    QString v = value;
    // Trailing blanks carry no position when filling from the right.
    while (!v.isEmpty() && (v.back() == QLatin1Char(' ') || v.back() == mask_.blank()))
        v.chop(1);
    int i = int(v.size()) - 1;
    for (int p = mask_.length() - 1; p >= 0 && i >= 0;) {
        const QChar c = v[i];
        if (mask_.isLiteral(p)) {
            if (c == mask_.at(p).literal)
                --i;
            --p;
            continue;
        }
        if (c == QLatin1Char(' ') || c == mask_.blank()) {
            --i, --p;
            continue;
        }
        const QChar a = mask_.accept(p, c);
        --i;
        if (!a.isNull()) {
            cells_[size_t(p--)] = a;
            continue;
        }
        for (int l = p - 1; l >= 0; --l) {
            if (mask_.isLiteral(l) && mask_.at(l).literal == c) {
                p = l - 1;
                break;
            }
        }
    }
}

// The value returned when nothing is found is one past the last cell, so compare it with length()
// before indexing.
int MaskedText::nextInput(int pos) const {
    for (int p = std::max(pos, 0); p < mask_.length(); ++p)
        if (!mask_.isLiteral(p))
            return p;
    return mask_.length();
}

int MaskedText::prevInput(int pos) const {
    for (int p = std::min(pos, mask_.length()) - 1; p >= 0; --p)
        if (!mask_.isLiteral(p))
            return p;
    return -1;
}

// Overwrites cells without shifting later ones, and works left to right even for a reversed mask.
int MaskedText::insert(int cursor, const QString& typed) {
    for (const QChar c : typed) {
        const int p = nextInput(cursor);
        if (p >= mask_.length()) {
            // Past the last input position only a trailing literal can still be typed.
            break;
        }
        // Typing a space clears the position and moves on, just as filling one does.
        if (c == QLatin1Char(' ')) {
            cells_[size_t(p)] = QChar();
            cursor = nextInput(p + 1);
            continue;
        }
        const QChar a = mask_.accept(p, c);
        if (!a.isNull()) {
            cells_[size_t(p)] = a;
            cursor = nextInput(p + 1);
            continue;
        }
        // Typing a literal jumps past the next occurrence of that literal.
        for (int l = cursor; l < mask_.length(); ++l) {
            if (mask_.isLiteral(l) && mask_.at(l).literal == c) {
                cursor = nextInput(l + 1);
                break;
            }
        }
    }
    return std::min(cursor, mask_.length());
}

int MaskedText::clearRange(int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, mask_.length());
    // Literals in the range need no test, because their cells are null already.
    for (int p = from; p < to; ++p)
        cells_[size_t(p)] = QChar();
    return from;
}

// Returns the cleared position, so repeated calls walk left across literals: in "00/00" a cursor
// at 3 clears position 1 and returns 1. With no input position before it, the cursor stays put.
int MaskedText::backspace(int cursor) {
    const int p = prevInput(cursor);
    if (p < 0)
        return cursor;
    cells_[size_t(p)] = QChar();
    return p;
}

// On a literal this clears the next input position. The cursor does not move and later characters
// are not pulled in.
int MaskedText::del(int cursor) {
    const int p = nextInput(cursor);
    if (p < mask_.length())
        cells_[size_t(p)] = QChar();
    return cursor;
}

} // namespace zalp
