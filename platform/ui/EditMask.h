#pragma once
// Edit masks with the platform's syntax, as a pure value engine (no widgets).
//
// A mask text has up to three fields separated by ';':  <mask>;<keep literals>;<blank>
//   "0"  digit, required           "9"  digit, optional         "#"  digit or sign, optional
//   "L"  letter, required          "l"  letter, optional
//   "A"  letter or digit, required "a"  letter or digit, optional
//   "C"  any character, required   "c"  any character, optional
//   "\"  the next character is a literal       "_"  a literal blank
//   ">"  upper-case what follows   "<"  lower-case what follows   "<>" no case conversion
//   "!"  short values are placed from the right (optional positions become leading blanks)
//   any other character is a literal (".", "/", "-", ":" ...).
// Second field "1" (default) keeps the literals in the text, "0" drops them. The third field
// is the blank shown at unfilled positions in the edit ("_" by default; an empty third field
// means a space).
//
// MaskedText holds the positions of one edit. Its texts:
//   editText()  what the edit shows: literals, typed characters, the blank at unfilled places
//   text()      the control's value: unfilled positions are spaces, literals kept or dropped
//               by the second field ("9999.99.9.9;1;_" empty gives "    .  . . ")
//   textWithLiterals() / textWithoutLiterals()  either form regardless of the flag
// setText() places a value by position (a value with the literals) or fills the input
// positions in order (a value without them); insert() is typing at a cursor position.

#include <QChar>
#include <QString>
#include <vector>

namespace zalp {

class EditMask {
public:
    enum class Slot { Literal, Digit, DigitOrSign, Letter, AlphaNum, Any };
    enum class Case { None, Upper, Lower };
    struct Position {
        Slot slot = Slot::Literal;
        bool required = false;
        Case charCase = Case::None;
        QChar literal; // for Slot::Literal
    };

    EditMask() = default;
    explicit EditMask(const QString& maskText);

    bool isEmpty() const { return positions_.empty(); }
    const QString& maskText() const { return maskText_; }
    bool keepsLiterals() const { return keepLiterals_; }
    QChar blank() const { return blank_; }
    bool reversed() const { return reversed_; }
    int length() const { return int(positions_.size()); }
    const Position& at(int pos) const { return positions_[size_t(pos)]; }
    bool isLiteral(int pos) const { return at(pos).slot == Slot::Literal; }
    // Number of input (non-literal) positions.
    int inputCount() const;
    // The character as it would be stored at `pos` (case converted), or a null QChar when the
    // position does not take it.
    QChar accept(int pos, QChar c) const;

private:
    QString maskText_;
    std::vector<Position> positions_;
    bool keepLiterals_ = true;
    bool reversed_ = false;
    QChar blank_ = QLatin1Char('_');
};

class MaskedText {
public:
    MaskedText() = default;
    explicit MaskedText(EditMask mask);

    const EditMask& mask() const { return mask_; }
    void clear();
    bool isBlank() const;    // no input position filled
    bool isComplete() const; // every required position filled

    QString editText() const;
    QString text() const;
    QString textWithLiterals() const;
    QString textWithoutLiterals() const;
    // The character at an input position, null when unfilled.
    QChar cell(int pos) const { return cells_[size_t(pos)]; }

    void setText(const QString& value);
    // Types `typed` at `cursor`, overwriting input positions; characters a position refuses
    // are dropped, except that typing a literal jumps past the next such literal. Returns the
    // new cursor position.
    int insert(int cursor, const QString& typed);
    // Clears the input positions in [from, to) and returns `from`.
    int clearRange(int from, int to);
    int backspace(int cursor); // clears the input position before the cursor
    int del(int cursor);       // clears the input position at the cursor
    // First input position at or after `pos` (length() when none).
    int nextInput(int pos) const;
    int prevInput(int pos) const; // last input position before `pos` (-1 when none)

private:
    void fillForward(const QString& value);
    void fillReverse(const QString& value);
    EditMask mask_;
    std::vector<QChar> cells_;
};

} // namespace zalp
