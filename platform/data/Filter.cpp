/*
 * Turns filter text into a tree of nodes and tests that tree against the record a data set is on.
 * The text passes through a lexer with one token of lookahead into a recursive-descent parser that
 * has one method per precedence level. eval then walks the tree for a record, and truth folds null
 * into false at the logical operators and at the root. Field names stay plain text until
 * evaluation, when fieldOf looks them up and keeps the pointer in the node, so copies of a
 * FilterExpr share both the tree and its cached lookups.
 */
#include "platform/data/Filter.h"

#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/ValueCompare.h"

#include <QRegularExpression>
#include <vector>

namespace zalp::detail {

// Literal, Field and Func yield a value; the other operators yield a bool.
enum class Op { Literal, Field, Not, And, Or, Cmp, Like, In, IsNull, Func };

// The operator decides the layout of kids: two for And, Or, Cmp and Like, one for Not, IsNull and
// Func. In keeps the tested operand at index 0 and the list items from index 1 on.
struct FilterNode {
    Op op = Op::Literal;
    QString text; // field name, comparison operator, function name
    QVariant value;
    // Read for Like, In and IsNull. It is kept apart from Op::Not because null operands behave
    // differently: with a null X, "X NOT LIKE 'A%'" is false, while "NOT (X LIKE 'A%')" is true.
    bool negate = false;
    std::vector<std::shared_ptr<FilterNode>> kids;
    // Lookup cache filled by fieldOf, mutable because evaluation works on const nodes. The
    // pointers are not owned, so the field object has to live as long as this node is evaluated
    // against that data set.
    mutable const TDataSet* cachedFor = nullptr;
    mutable const TField* field = nullptr;
};

namespace {

using Node = std::shared_ptr<FilterNode>;

struct Token {
    enum Kind { End, Ident, String, Number, Symbol } kind = End;
    QString text;
    int pos = 0;
};

// tok_ is the token not yet consumed and i_ already stands behind it. Each parse method expects
// tok_ on its first token and leaves it on the first token it does not use.
class Parser {
public:
    explicit Parser(const QString& s) : src_(s) { next(); }

    // Without the check for End, a filter such as "A = 1 B" would be accepted with its tail
    // silently ignored.
    Node parseAll() {
        Node n = parseOr();
        if (tok_.kind != Token::End)
            fail(QStringLiteral("'%1' inesperado").arg(tok_.text));
        return n;
    }

private:
    [[noreturn]] void fail(const QString& what) const {
        // The last two texts go into one arg call so that they are substituted in a single pass.
        // The filter may itself hold something like '%1', which a later arg call would take for a
        // placeholder.
        throw DbError(QStringLiteral("Filtro inválido (posição %1): %2\n%3")
                          .arg(tok_.pos + 1)
                          .arg(what, src_));
    }
    bool isWord(const char* w) const {
        return tok_.kind == Token::Ident &&
               tok_.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isSym(const char* s) const {
        return tok_.kind == Token::Symbol && tok_.text == QLatin1String(s);
    }
    void expectSym(const char* s) {
        if (!isSym(s))
            fail(QStringLiteral("esperado '%1'").arg(QLatin1String(s)));
        next();
    }

    // Reads the token at i_ into tok_ and moves i_ past it; at the end of the text tok_ stays of
    // kind End. The position is set before scanning, so an unterminated text is reported at its
    // opening quote.
    void next() {
        const int n = src_.size();
        while (i_ < n && src_[i_].isSpace())
            ++i_;
        tok_ = Token();
        tok_.pos = i_;
        if (i_ >= n)
            return;
        const QChar c = src_[i_];
        if (c == '\'') {
            QString out;
            int j = i_ + 1;
            for (;;) {
                if (j >= n)
                    fail(QStringLiteral("texto sem aspa final"));
                // A doubled quote stands for one quote inside the text: 'D''AGUA' gives D'AGUA. A
                // single one ends it.
                if (src_[j] == '\'') {
                    if (j + 1 < n && src_[j + 1] == '\'') {
                        out += '\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                out += src_[j++];
            }
            tok_.kind = Token::String;
            tok_.text = out;
            i_ = j + 1;
            return;
        }
        if (c == '[' || c == '"') {
            const QChar close = c == '[' ? QChar(']') : QChar('"');
            const int j = src_.indexOf(close, i_ + 1);
            if (j < 0)
                fail(QStringLiteral("nome de campo sem fechamento"));
            tok_.kind = Token::Ident;
            tok_.text = src_.mid(i_ + 1, j - i_ - 1);
            tok_.pos = -1 - i_; // marks a quoted name (never a keyword)
            i_ = j + 1;
            return;
        }
        // A sign is not part of the number; "-" comes out as a symbol and parsePrimary joins the
        // two. A run such as 1.2.3 is taken whole here and left to the conversion there.
        if (c.isDigit() || (c == '.' && i_ + 1 < n && src_[i_ + 1].isDigit())) {
            int j = i_;
            while (j < n && (src_[j].isDigit() || src_[j] == '.'))
                ++j;
            tok_.kind = Token::Number;
            tok_.text = src_.mid(i_, j - i_);
            i_ = j;
            return;
        }
        if (c.isLetter() || c == '_') {
            int j = i_;
            // Dots and dollar signs belong to the name, so TABLE.COLUMN arrives as one identifier.
            while (j < n && (src_[j].isLetterOrNumber() || src_[j] == '_' || src_[j] == '.' ||
                             src_[j] == '$'))
                ++j;
            tok_.kind = Token::Ident;
            tok_.text = src_.mid(i_, j - i_);
            i_ = j;
            return;
        }
        // Pairs are tried before single characters; otherwise "<=" would split into "<" and "=". A
        // lone "!" is in neither list and fails.
        for (const char* two : {"<>", "<=", ">=", "!="})
            if (src_.mid(i_, 2) == QLatin1String(two)) {
                tok_.kind = Token::Symbol;
                tok_.text = QLatin1String(two);
                i_ += 2;
                return;
            }
        if (QStringLiteral("=<>(),-").contains(c)) {
            tok_.kind = Token::Symbol;
            tok_.text = c;
            ++i_;
            return;
        }
        fail(QStringLiteral("caractere '%1' inesperado").arg(c));
    }

    Node make(Op op, std::vector<Node> kids = {}) {
        auto n = std::make_shared<FilterNode>();
        n->op = op;
        n->kids = std::move(kids);
        return n;
    }

    // The loosest level. "A OR B AND C" becomes Or(A, And(B, C)), because each side of OR is read
    // by parseAnd; repeated ORs group from the left.
    Node parseOr() {
        Node left = parseAnd();
        while (isWord("OR")) {
            next();
            left = make(Op::Or, {left, parseAnd()});
        }
        return left;
    }
    Node parseAnd() {
        Node left = parseNot();
        while (isWord("AND")) {
            next();
            left = make(Op::And, {left, parseNot()});
        }
        return left;
    }
    // NOT binds looser than a comparison, so "NOT A = 1" negates the whole of "A = 1". The
    // recursion accepts NOT NOT.
    Node parseNot() {
        if (isWord("NOT")) {
            next();
            return make(Op::Not, {parseNot()});
        }
        return parseCmp();
    }
    // Reads one operand and at most one comparison after it. Comparisons do not chain: in "A = B =
    // C" the second "=" is left over and parseAll rejects it. With no operator the operand is
    // returned alone, which lets a boolean field or a parenthesised expression stand as a
    // condition.
    Node parseCmp() {
        Node left = parsePrimary();
        bool negate = false;
        if (isWord("NOT")) {
            negate = true;
            next();
            if (!isWord("LIKE") && !isWord("IN"))
                fail(QStringLiteral("esperado LIKE ou IN depois de NOT"));
        }
        if (isWord("LIKE")) {
            next();
            Node n = make(Op::Like, {left, parsePrimary()});
            n->negate = negate;
            return n;
        }
        if (isWord("IN")) {
            next();
            expectSym("(");
            Node n = make(Op::In, {left});
            n->negate = negate;
            // An empty list is accepted. "X IN ()" then matches nothing, and "X NOT IN ()" matches
            // records where X is not null.
            if (!isSym(")"))
                for (;;) {
                    n->kids.push_back(parsePrimary());
                    if (!isSym(","))
                        break;
                    next();
                }
            expectSym(")");
            return n;
        }
        if (isWord("IS")) {
            next();
            Node n = make(Op::IsNull, {left});
            if (isWord("NOT")) {
                n->negate = true;
                next();
            }
            if (!isWord("NULL"))
                fail(QStringLiteral("esperado NULL"));
            next();
            return n;
        }
        for (const char* op : {"=", "<>", "!=", "<", ">", "<=", ">="})
            if (isSym(op)) {
                next();
                Node n = make(Op::Cmp, {left, parsePrimary()});
                // Both spellings of "not equal" are stored as "<>", so eval has one to test.
                n->text = QLatin1String(op) == QLatin1String("!=") ? QStringLiteral("<>")
                                                                   : QLatin1String(op);
                return n;
            }
        return left;
    }
    Node parsePrimary() {
        // Parentheses restart at parseOr, which is how a full condition can become an operand.
        // They leave no node of their own.
        if (isSym("(")) {
            next();
            Node n = parseOr();
            expectSym(")");
            return n;
        }
        if (tok_.kind == Token::String) {
            Node n = make(Op::Literal);
            n->value = tok_.text;
            // Marks a quoted text, so that eval applies the trailing-star prefix match to it and
            // not to other literals.
            n->text = QStringLiteral("s");
            next();
            return n;
        }
        bool minus = false;
        if (isSym("-")) {
            minus = true;
            next();
        }
        if (tok_.kind == Token::Number) {
            Node n = make(Op::Literal);
            const QString t = (minus ? QStringLiteral("-") : QString()) + tok_.text;
            // A number with a dot is held as Currency instead of a double; one without is held as
            // a 64-bit integer.
            if (t.contains('.')) {
                auto c = Currency::parse(t);
                if (!c)
                    fail(QStringLiteral("número inválido"));
                n->value = QVariant::fromValue(*c);
            } else {
                n->value = t.toLongLong();
            }
            next();
            return n;
        }
        if (minus)
            fail(QStringLiteral("esperado número"));
        if (tok_.kind == Token::Ident) {
            // next stores quoted names with a negative position. They skip the tests for TRUE,
            // FALSE, NULL and the functions below, so [TRUE] here is a field.
            const bool quoted = tok_.pos < 0;
            const QString name = tok_.text;
            const QString up = name.toUpper();
            if (!quoted && (up == QLatin1String("TRUE") || up == QLatin1String("FALSE"))) {
                Node n = make(Op::Literal);
                n->value = up == QLatin1String("TRUE");
                next();
                return n;
            }
            if (!quoted && up == QLatin1String("NULL")) {
                next();
                // The value stays an invalid QVariant, which is how eval recognises "X = NULL".
                return make(Op::Literal);
            }
            next();
            // The parenthesis decides: TRIM(X) is a call, while TRIM alone is a field name.
            // Another name before "(" becomes a field and the "(" is then rejected by the caller.
            if (!quoted && isSym("(") &&
                (up == QLatin1String("UPPER") || up == QLatin1String("LOWER") ||
                 up == QLatin1String("TRIM"))) {
                next();
                Node n = make(Op::Func, {parseOr()});
                n->text = up;
                expectSym(")");
                return n;
            }
            Node n = make(Op::Field);
            n->text = name;
            return n;
        }
        fail(tok_.kind == Token::End ? QStringLiteral("expressão incompleta")
                                     : QStringLiteral("'%1' inesperado").arg(tok_.text));
    }

    QString src_;
    int i_ = 0;
    Token tok_;
};

// Looks the name up again when the node meets a different data set than last time; for a run of
// records of one data set this costs one lookup.
const TField* fieldOf(const FilterNode& n, const TDataSet& ds) {
    if (n.cachedFor != &ds) {
        n.field = &ds.FieldByName(n.text);
        n.cachedFor = &ds;
    }
    return n.field;
}

QVariant eval(const FilterNode& n, const TDataSet& ds);

bool truth(const QVariant& v) {
    return !v.isNull() && v.toBool();
}

// The literal converted to the field's type when one side is a field.
void coercePair(const FilterNode& a, const FilterNode& b, const TDataSet& ds, QVariant& va,
                QVariant& vb) {
    va = eval(a, ds);
    vb = eval(b, ds);
    try {
        // Conversion happens for a bare field against a bare literal. Two fields, or UPPER(X)
        // against a literal, are compared with the types they evaluate to.
        if (a.op == Op::Field && b.op == Op::Literal)
            vb = fieldOf(a, ds)->coerce(vb);
        else if (b.op == Op::Field && a.op == Op::Literal)
            va = fieldOf(b, ds)->coerce(va);
    } catch (const DbError&) {
        // not convertible: compared as they are
    }
}

// Translates the pattern to a regular expression: "10.%" becomes "10\..*". Other characters are
// escaped so that a dot or parenthesis matches itself, the anchoring makes the pattern cover the
// whole text, and the dot option lets % run across line breaks.
bool likeMatch(const QString& text, const QString& pattern, bool ci) {
    QString re;
    for (QChar c : pattern) {
        if (c == '%')
            re += QLatin1String(".*");
        else if (c == '_')
            re += '.';
        else
            re += QRegularExpression::escape(QString(c));
    }
    QRegularExpression rx(
        QRegularExpression::anchoredPattern(re),
        QRegularExpression::DotMatchesEverythingOption |
            (ci ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption));
    return rx.match(text).hasMatch();
}

QVariant eval(const FilterNode& n, const TDataSet& ds) {
    const bool ci = ds.FilterOptions & TDataSet::foCaseInsensitive;
    switch (n.op) {
    case Op::Literal:
        return n.value;
    case Op::Field:
        return fieldOf(n, ds)->Value();
    case Op::Func: {
        const QVariant v = eval(*n.kids[0], ds);
        if (v.isNull())
            return v;
        if (n.text == QLatin1String("UPPER"))
            return v.toString().toUpper();
        if (n.text == QLatin1String("LOWER"))
            return v.toString().toLower();
        return v.toString().trimmed();
    }
    case Op::Not:
        // There is no third "unknown" state: a null operand counts as false, so NOT turns it into
        // true.
        return !truth(eval(*n.kids[0], ds));
    case Op::And:
        return truth(eval(*n.kids[0], ds)) && truth(eval(*n.kids[1], ds));
    case Op::Or:
        return truth(eval(*n.kids[0], ds)) || truth(eval(*n.kids[1], ds));
    case Op::IsNull: {
        const QVariant v = eval(*n.kids[0], ds);
        // Empty text counts as null here, whereas "X = NULL" further down tests isNull alone.
        const bool isNull =
            v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
        return n.negate ? !isNull : isNull;
    }
    // The order of the tests matters: the NULL literal first, since the null check after it would
    // make "X = NULL" false, then null operands, then the trailing star, and last the ordinary
    // comparison.
    case Op::Cmp: {
        const FilterNode& a = *n.kids[0];
        const FilterNode& b = *n.kids[1];
        if (b.op == Op::Literal && !b.value.isValid()) { // "X = NULL"
            const bool isNull = eval(a, ds).isNull();
            return n.text == QLatin1String("=")    ? isNull
                   : n.text == QLatin1String("<>") ? !isNull
                                                   : false;
        }
        QVariant va, vb;
        coercePair(a, b, ds, va, vb);
        // Holds for "<>" too: "X <> 'A'" leaves out records where X is null.
        if (va.isNull() || vb.isNull())
            return false;
        // 'ABC*' matches the prefix unless foNoPartialCompare.
        if (b.op == Op::Literal && b.text == QLatin1String("s") &&
            !(ds.FilterOptions & TDataSet::foNoPartialCompare) && n.text == QLatin1String("=") &&
            vb.metaType().id() == QMetaType::QString && vb.toString().endsWith('*'))
            return va.toString().startsWith(vb.toString().chopped(1),
                                            ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
        const int c = compareValues(va, vb, ci);
        if (n.text == QLatin1String("="))
            return c == 0;
        if (n.text == QLatin1String("<>"))
            return c != 0;
        if (n.text == QLatin1String("<"))
            return c < 0;
        if (n.text == QLatin1String(">"))
            return c > 0;
        if (n.text == QLatin1String("<="))
            return c <= 0;
        return c >= 0;
    }
    case Op::Like: {
        const QVariant v = eval(*n.kids[0], ds);
        const QVariant p = eval(*n.kids[1], ds);
        if (v.isNull() || p.isNull())
            return false;
        const bool m = likeMatch(v.toString(), p.toString(), ci);
        return n.negate ? !m : m;
    }
    case Op::In: {
        const FilterNode& a = *n.kids[0];
        bool found = false;
        // Stops at the first match. An item that evaluates to null matches nothing, and the
        // trailing-star prefix match of "=" is not applied to list items.
        for (size_t i = 1; i < n.kids.size() && !found; ++i) {
            QVariant va, vb;
            coercePair(a, *n.kids[i], ds, va, vb);
            found = !va.isNull() && !vb.isNull() && compareValues(va, vb, ci) == 0;
        }
        // A null operand fails both IN and NOT IN, so this has to come before negate is applied.
        if (eval(a, ds).isNull())
            return false;
        return n.negate ? !found : found;
    }
    }
    return QVariant();
}

} // namespace

// Empty or blank text is an error, because parsePrimary needs an operand. "No filter" is expressed
// by a default-constructed FilterExpr, which has no root and matches each record.
FilterExpr FilterExpr::parse(const QString& text) {
    FilterExpr e;
    e.root_ = Parser(text).parseAll();
    return e;
}

bool FilterExpr::matches(const TDataSet& ds) const {
    return !root_ || truth(eval(*root_, ds));
}

} // namespace zalp::detail
