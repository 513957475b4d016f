/*
 * Turns RTF into a QTextDocument and back, and measures and paints HTML through temporary
 * documents. On reading, RtfReader scans the text once, keeps a stack of brace groups and collects
 * paragraphs of formatted runs along with the font and colour tables. ReadRtf then copies them
 * into the document and resolves font and colour numbers there, after the tables are complete.
 * WriteRtf builds the body first, because that is how it learns which fonts and colours the head
 * must declare. RichTextHeightMm and PaintRichText both lay HTML out without a document margin,
 * the first at a fixed resolution and the second at the page's.
 */
#include "platform/report/RichText.h"

#include "platform/data/Win1252.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <vector>

namespace zalp::report {

namespace {

// Character formatting as RTF counts it: font and colour are table numbers, and the size is in
// half-points, so the default 20 is 10 pt.
struct CharState {
    bool bold = false, italic = false, underline = false;
    int font = 0;
    int halfPoints = 20;
    int color = 0;
};

// Paragraph formatting; lengths stay in twips until ReadRtf converts them to points.
struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int leftTwips = 0, firstTwips = 0, rightTwips = 0;
    bool bullet = false;
};

struct Run {
    QString text;
    CharState ch;
};

struct Para {
    ParaState ps;
    std::vector<Run> runs;
};

// Where text goes at the moment: into the paragraph, into one of the two tables, or nowhere.
enum class Dest { Text, FontTable, ColorTable, Skip };

// What an opening brace saves and a closing brace restores. Paragraph settings are not here but in
// para_, so braces do not affect them.
struct Group {
    CharState ch;
    Dest dest = Dest::Text;
    int uc = 1;
};

class RtfReader {
public:
    // Keeps a reference, so the string must outlive the reader.
    explicit RtfReader(const QString& s) : s_(s) {}

    std::vector<Para> read() {
        // A base entry below the document's own group, so that g() has something to return even
        // before the first brace.
        stack_.push_back({});
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c == u'{') {
                // The new group starts as a copy of the one around it: inside {\b x {\i y}} the y
                // is bold and italic.
                stack_.push_back(stack_.back());
                ++i_;
            } else if (c == u'}') {
                // A font entry may end with its brace instead of a semicolon. After "Arial;" the
                // name is already empty and nothing is added twice.
                if (stack_.back().dest == Dest::FontTable && !fontName_.trimmed().isEmpty())
                    endFont();
                // Surplus closing braces must not remove the base entry, or g() would read an
                // empty stack.
                if (stack_.size() > 1)
                    stack_.pop_back();
                ++i_;
            } else if (c == u'\\') {
                control();
            } else if (c == u'\r' || c == u'\n') {
                // Bare line ends in RTF are only layout of the source; paragraphs come from \par.
                ++i_;
            } else {
                put(QString(c));
                ++i_;
            }
        }
        // Text after the last \par still becomes a paragraph, while a closing \par adds no empty
        // one. Input with no text gives one empty paragraph.
        if (!cur_.runs.empty() || paras_.empty())
            paras_.push_back(cur_);
        return paras_;
    }

    // The first entry with this number wins; an unknown number gives an empty name, which ReadRtf
    // takes as "leave the default family".
    QString fontName(int index) const {
        for (const auto& f : fontTable_)
            if (f.first == index)
                return f.second;
        return {};
    }
    // Number 0 and numbers outside the table give an invalid QColor, which ReadRtf takes as "set
    // no colour".
    QColor color(int index) const {
        return index > 0 && index < int(colors_.size()) ? colors_[size_t(index)] : QColor();
    }

private:
    Group& g() { return stack_.back(); }

    void put(const QString& text) {
        switch (g().dest) {
        case Dest::Text:
            // Characters arrive one by one, so those with equal formatting are joined into one
            // run; otherwise each letter would become its own run.
            if (!cur_.runs.empty() && sameChar(cur_.runs.back().ch, g().ch))
                cur_.runs.back().text += text;
            else
                cur_.runs.push_back({text, g().ch});
            break;
        case Dest::FontTable:
            for (QChar c : text) {
                if (c == u';')
                    endFont();
                else
                    fontName_ += c;
            }
            break;
        case Dest::ColorTable:
            for (QChar c : text)
                if (c == u';') {
                    // A semicolon with no colour word before it is the "auto" entry. It is stored
                    // as an invalid colour so that later entries keep their numbers.
                    colors_.push_back(haveColor_ ? QColor(r_, g_, b_) : QColor());
                    r_ = g_ = b_ = 0;
                    haveColor_ = false;
                }
            break;
        default:
            break;
        }
    }

    static bool sameChar(const CharState& a, const CharState& b) {
        return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
               a.font == b.font && a.halfPoints == b.halfPoints && a.color == b.color;
    }

    // Closes one table entry under the number last set by \f; the name is cleared so that the next
    // entry starts empty.
    void endFont() {
        fontTable_.push_back({fontIndex_, fontName_.trimmed()});
        fontName_.clear();
    }

    // Alignment and indents are taken when the paragraph ends, so a \qc anywhere before its \par
    // counts. They stay in para_ for the next paragraph until \pard, while the pending bullet
    // applies to this one only.
    void endPara() {
        cur_.ps = para_;
        cur_.ps.bullet = para_.bullet || pendingBullet_;
        pendingBullet_ = false;
        paras_.push_back(cur_);
        cur_ = Para();
    }

    // Reads one control symbol or word, starting at its backslash, and leaves i_ on the first
    // character after it.
    void control() {
        ++i_; // the backslash
        if (i_ >= s_.size())
            return;
        const QChar c = s_[i_];
        if (!c.isLetter()) {
            ++i_;
            if (c == u'\'') {
                // Two hex digits name a byte in Windows-1252: \'e9 is 233, which decodes to "é".
                // In cut-off input i_ may pass the end, which is why the loops compare with < and
                // not !=.
                const QByteArray hex = s_.mid(i_, 2).toLatin1();
                i_ += 2;
                put(win1252::decode(QByteArray(1, char(hex.toInt(nullptr, 16)))));
            } else if (c == u'~') {
                put(QString(QChar(0xA0)));
            } else if (c == u'*') {
                g().dest = Dest::Skip; // an optional destination we do not know
                // Remembered until the next control word, because \*\pn is the one starred
                // destination that apply() treats specially.
                starred_ = true;
                return;
            } else if (c == u'\\' || c == u'{' || c == u'}') {
                put(QString(c));
            } else if (c == u'\n' || c == u'\r') {
                endPara();
            }
            return;
        }
        int start = i_;
        while (i_ < s_.size() && s_[i_].isLetter())
            ++i_;
        const QString word = s_.mid(start, i_ - start);
        bool hasArg = false;
        int arg = 0;
        start = i_;
        // The number may carry a minus sign, as in \fi-360, a hanging indent of 18 pt.
        if (i_ < s_.size() && (s_[i_] == u'-' || s_[i_].isDigit())) {
            ++i_;
            while (i_ < s_.size() && s_[i_].isDigit())
                ++i_;
            arg = s_.mid(start, i_ - start).toInt();
            hasArg = true;
        }
        // One space after a control word belongs to the word; a second one is text.
        if (i_ < s_.size() && s_[i_] == u' ')
            ++i_;
        const bool wasStarred = starred_;
        starred_ = false;
        apply(word, hasArg, arg, wasStarred);
    }

    void apply(const QString& w, bool hasArg, int arg, bool starred) {
        // A switch without a number or with a nonzero one turns on: \b and \b1 start bold, \b0
        // ends it.
        const bool on = !hasArg || arg != 0;
        CharState& ch = g().ch;
        // Must come before the Skip test below, since the \* in front has already set the group to
        // Skip and the bullet would be lost.
        if (w == "pn" && starred) {
            pendingBullet_ = true;
            g().dest = Dest::Skip;
            return;
        }
        // In a skipped group no word may change formatting or produce text; the group's closing
        // brace brings the former destination back.
        if (g().dest == Dest::Skip)
            return;
        if (w == "fonttbl") {
            g().dest = Dest::FontTable;
        } else if (w == "colortbl") {
            g().dest = Dest::ColorTable;
        } else if (w == "stylesheet" || w == "info" || w == "pict" || w == "header" ||
                   w == "footer" || w == "object" || w == "listtable" || w == "listoverridetable") {
            g().dest = Dest::Skip;
        } else if (w == "pntext") {
            pendingBullet_ = true;
            g().dest = Dest::Skip; // the bullet glyph itself: the list draws it
        } else if (g().dest == Dest::FontTable && w == "f") {
            // Inside the font table \f numbers the entry being defined; the later \f branch
            // selects a font for text, so this test has to come first.
            fontIndex_ = arg;
        } else if (g().dest == Dest::ColorTable) {
            haveColor_ = true;
            if (w == "red")
                r_ = arg;
            else if (w == "green")
                g_ = arg;
            else if (w == "blue")
                b_ = arg;
        } else if (w == "par") {
            endPara();
        } else if (w == "pard") {
            para_ = ParaState();
        } else if (w == "line") {
            put(QString(QChar::LineSeparator));
        } else if (w == "tab") {
            put(QStringLiteral("\t"));
        } else if (w == "bullet") {
            put(QString(QChar(0x2022)));
        } else if (w == "emdash") {
            put(QString(QChar(0x2014)));
        } else if (w == "endash") {
            put(QString(QChar(0x2013)));
        } else if (w == "u" && hasArg) {
            put(QString(QChar(ushort(arg < 0 ? arg + 65536 : arg))));
            skipFallback(g().uc);
        } else if (w == "uc") {
            g().uc = arg;
        } else if (w == "b") {
            ch.bold = on;
        } else if (w == "i") {
            ch.italic = on;
        } else if (w == "ul") {
            ch.underline = on;
        } else if (w == "ulnone") {
            ch.underline = false;
        } else if (w == "plain") {
            ch = CharState{};
        } else if (w == "f") {
            ch.font = arg;
        } else if (w == "fs") {
            ch.halfPoints = hasArg ? arg : 24;
        } else if (w == "cf") {
            ch.color = arg;
        } else if (w == "ql") {
            para_.align = Qt::AlignLeft;
        } else if (w == "qc") {
            para_.align = Qt::AlignHCenter;
        } else if (w == "qr") {
            para_.align = Qt::AlignRight;
        } else if (w == "qj") {
            para_.align = Qt::AlignJustify;
        } else if (w == "li") {
            para_.leftTwips = arg;
        } else if (w == "fi") {
            para_.firstTwips = arg;
        } else if (w == "ri") {
            para_.rightTwips = arg;
        }
    }

    // Drops the substitute characters meant for readers without Unicode. An escape such as \'e9
    // counts as one, and a brace ends the skipping so that groups stay balanced.
    void skipFallback(int n) {
        for (int k = 0; k < n && i_ < s_.size(); ++k) {
            if (s_[i_] == u'\\' && i_ + 1 < s_.size() && s_[i_ + 1] == u'\'')
                i_ += 4;
            else if (s_[i_] == u'{' || s_[i_] == u'}')
                break;
            else
                ++i_;
        }
    }

    const QString& s_;
    int i_ = 0;
    std::vector<Group> stack_;
    std::vector<Para> paras_;
    Para cur_;
    ParaState para_;
    bool starred_ = false;
    bool pendingBullet_ = false; // \pntext or \pn seen in this paragraph
    std::vector<std::pair<int, QString>> fontTable_;
    QString fontName_;
    int fontIndex_ = 0;
    std::vector<QColor> colors_; // entry 0 is the "auto" colour
    int r_ = 0, g_ = 0, b_ = 0;
    bool haveColor_ = false;
};

// Also used by WriteRtf in the other direction: 720 twips are 36 pt.
constexpr double TwipsPerPoint = 20.0;

} // namespace

// Replaces whatever the document held.
void ReadRtf(const QString& rtf, QTextDocument& doc) {
    doc.clear();
    if (!rtf.trimmed().startsWith(QStringLiteral("{\\rtf"))) {
        doc.setPlainText(rtf);
        return;
    }
    RtfReader reader(rtf);
    // The first "{" opens the document group; the reader treats it as any other group.
    const std::vector<Para> paras = reader.read();
    QTextCursor cursor(&doc);
    QTextList* list = nullptr;
    bool first = true;
    for (const Para& p : paras) {
        QTextBlockFormat bf;
        bf.setAlignment(p.ps.align);
        bf.setLeftMargin(p.ps.leftTwips / TwipsPerPoint);
        bf.setTextIndent(p.ps.firstTwips / TwipsPerPoint);
        bf.setRightMargin(p.ps.rightTwips / TwipsPerPoint);
        // A cleared document already has one empty block; inserting for the first paragraph too
        // would leave a blank line on top.
        if (first)
            cursor.setBlockFormat(bf);
        else
            cursor.insertBlock(bf);
        first = false;
        // Consecutive bulleted paragraphs share one list, and a plain paragraph between them ends
        // it, so the next bullet starts a new list.
        if (p.ps.bullet) {
            if (list)
                list->add(cursor.block());
            else {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                list = cursor.createList(lf);
            }
        } else {
            list = nullptr;
        }
        for (const Run& r : p.runs) {
            QTextCharFormat cf;
            cf.setFontWeight(r.ch.bold ? QFont::Bold : QFont::Normal);
            cf.setFontItalic(r.ch.italic);
            cf.setFontUnderline(r.ch.underline);
            cf.setFontPointSize(r.ch.halfPoints / 2.0);
            const QString family = reader.fontName(r.ch.font);
            if (!family.isEmpty())
                cf.setFontFamilies({family});
            const QColor color = reader.color(r.ch.color);
            if (color.isValid())
                cf.setForeground(color);
            cursor.insertText(r.text, cf);
        }
    }
}

// Writes only what ReadRtf understands, so that a memo can be saved and loaded again.
QString WriteRtf(const QTextDocument& doc) {
    QStringList fonts;
    QStringList colors;
    // Gives each family a number at first use; the order of the list is the order of the font
    // table written in the head.
    auto fontIndex = [&](const QString& family) {
        int i = int(fonts.indexOf(family));
        if (i < 0) {
            fonts << family;
            i = int(fonts.size()) - 1;
        }
        return i;
    };
    auto colorIndex = [&](const QColor& c) {
        const QString key =
            QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
        int i = int(colors.indexOf(key));
        if (i < 0) {
            colors << key;
            i = int(colors.size()) - 1;
        }
        // Shifted by one because the colour table opens with the empty "auto" entry: the first
        // colour used is \cf1.
        return i + 1;
    };
    auto escape = [](const QString& text) {
        QString out;
        for (QChar c : text) {
            const ushort u = c.unicode();
            if (c == u'\\' || c == u'{' || c == u'}')
                out += u'\\' + QString(c);
            else if (c == QChar::LineSeparator)
                out += QStringLiteral("\\line ");
            else if (c == u'\t')
                out += QStringLiteral("\\tab ");
            else if (u < 0x80)
                out += c;
            else
                out += QStringLiteral("\\u%1?").arg(short(u));
        }
        return out;
    };
    QString body;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        // Each paragraph resets the settings, otherwise indents of the one before would carry
        // over; zero indents can then be left out.
        body += QStringLiteral("\\pard");
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        body += a & Qt::AlignHCenter   ? QStringLiteral("\\qc")
                : a & Qt::AlignRight   ? QStringLiteral("\\qr")
                : a & Qt::AlignJustify ? QStringLiteral("\\qj")
                                       : QStringLiteral("\\ql");
        if (bf.leftMargin() != 0)
            body += QStringLiteral("\\li%1").arg(qRound(bf.leftMargin() * TwipsPerPoint));
        if (bf.textIndent() != 0)
            body += QStringLiteral("\\fi%1").arg(qRound(bf.textIndent() * TwipsPerPoint));
        if (bf.rightMargin() != 0)
            body += QStringLiteral("\\ri%1").arg(qRound(bf.rightMargin() * TwipsPerPoint));
        // The bullet is written twice, as ready text for simple readers and as a \pn description.
        // RtfReader skips the contents of both and marks the paragraph as bulleted.
        if (block.textList())
            body += QStringLiteral("{\\pntext\\bullet\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\bullet}}");
        // Every fragment gets its own braces with its full formatting, so nothing has to be
        // switched off afterwards.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat cf = frag.charFormat();
            const QStringList fam = cf.fontFamilies().toStringList();
            const QString family = fam.isEmpty() ? doc.defaultFont().family() : fam.first();
            // A fragment without its own size takes the document's; \fs counts half-points, so
            // 10.5 pt is written as 21.
            const double size =
                cf.fontPointSize() > 0 ? cf.fontPointSize() : doc.defaultFont().pointSizeF();
            body += QStringLiteral("{\\f%1\\fs%2").arg(fontIndex(family)).arg(qRound(size * 2));
            if (cf.fontWeight() >= QFont::Bold)
                body += QStringLiteral("\\b");
            if (cf.fontItalic())
                body += QStringLiteral("\\i");
            if (cf.fontUnderline())
                body += QStringLiteral("\\ul");
            // Text without an explicit colour gets no \cf and remains "auto".
            if (cf.hasProperty(QTextFormat::ForegroundBrush))
                body += QStringLiteral("\\cf%1").arg(colorIndex(cf.foreground().color()));
            // The space ends the last control word; without it \b followed by "old" would read as
            // \bold.
            body += u' ' + escape(frag.text()) + u'}';
        }
        body += QStringLiteral("\\par\n");
    }
    QString head = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i)
        head += QStringLiteral("{\\f%1 %2;}").arg(i).arg(fonts[i]);
    head += u'}';
    if (!colors.isEmpty())
        head += QStringLiteral("{\\colortbl ;") + colors.join(QString()) + u'}';
    return head + u'\n' + body + u'}';
}

namespace {
// High enough that rounding to whole dots hardly alters line widths.
constexpr double RefDpi = 1200.0;
// A one-pixel image that serves only to carry a resolution for font metrics; nothing is drawn on
// it. The 1200 dpi become 47244 dots per metre.
QImage deviceAt(double dpi) {
    QImage i(1, 1, QImage::Format_ARGB32);
    i.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    i.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    return i;
}
} // namespace

QString RtfToHtml(const QString& rtf) {
    QTextDocument doc;
    ReadRtf(rtf, doc);
    return doc.toHtml();
}

QString PlainTextOf(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

// Point sizes depend on the layout device's resolution, so a fixed device keeps screen and printer
// from breaking lines differently.
double RichTextHeightMm(const QString& html, double widthMm) {
    static const QImage ref = deviceAt(RefDpi);
    QTextDocument doc;
    // The layout only stores the pointer; the static image outlives each document.
    doc.documentLayout()->setPaintDevice(const_cast<QImage*>(&ref));
    doc.setDocumentMargin(0);
    doc.setHtml(html);
    // Millimetres to dots of the reference device: 50.8 mm are 2400. The height goes back the same
    // way.
    doc.setTextWidth(widthMm * RefDpi / 25.4);
    return doc.size().height() * 25.4 / RefDpi;
}

void PaintRichText(QPainter& painter, const QString& html, const QRectF& rectPx, double pxPerMm) {
    // Laid out at the page's own resolution, so that point sizes match the rectangle's pixels.
    // Declared before the document so that it is destroyed after it.
    QImage layoutDevice = deviceAt(pxPerMm * 25.4);
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&layoutDevice);
    doc.setDocumentMargin(0);
    doc.setHtml(html);
    doc.setTextWidth(rectPx.width());
    painter.save();
    painter.translate(rectPx.topLeft());
    QAbstractTextDocumentLayout::PaintContext ctx;
    // In document coordinates: after the translation the rectangle's corner is at 0,0.
    ctx.clip = QRectF(0, 0, rectPx.width(), rectPx.height());
    doc.documentLayout()->draw(&painter, ctx);
    painter.restore();
}

} // namespace zalp::report
