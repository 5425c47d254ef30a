/*
 * Reads a report template from XML into a tree of bands, groups and objects, and finds bands and
 * objects in that tree by name. Text is checked for size and attribute count before a reader walks
 * it once, forwards, calling itself for nested bands. The page settings met on the way decide the
 * units and default font of everything read after them, so the page element has to come before the
 * bands. Problems found in the template end the reading with a ReportError, so no half-read
 * template is returned.
 */
#include "platform/report/ReportTemplate.h"

#include "platform/report/ReportError.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>
#include <QRegularExpression>
#include <optional>
#include <type_traits>
#include <QXmlStreamReader>

#include <cmath>

namespace kiv::platform::report {

namespace {

// There are 72 points to the inch of 25.4 mm, so one point is about 0.353 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;
// Advance of the monospaced faces we ship with (DejaVu Sans Mono, Liberation Mono), in em.
constexpr double kMonoAdvance = 0.62; // a little above the real 0.602, so a full line fits

// Serves for one document only, since the stream cannot go back. Each read method starts on its
// element's start tag and has consumed the end tag when it returns; the loops of the callers rely
// on this to find the next sibling.
class TemplateReader {
public:
    TemplateReader(const QString& xml, const QString& origin) : m_xml(xml), m_origin(origin) {}

    ReportTemplate read()
    {
        ReportTemplate t;
        t.origin = m_origin;
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            // A DTD stands before the root element, so it is refused here before any content is
            // read.
            if (m_xml.tokenType() == QXmlStreamReader::DTD)
                fail(QStringLiteral("declarações DTD não são aceitas"));
            if (m_xml.isStartElement()) {
                if (m_xml.name() != u"report")
                    fail(QStringLiteral("o elemento raiz deve ser <report>"));
                // Attributes belong to the current token, so the title has to be taken before
                // readReport moves the stream to the children.
                t.title = attr(u"title");
                readReport(t);
            }
        }
        // A malformed document makes the nested loops stop as if their element had ended, and
        // atEnd() becomes true as well. Only this check tells such a cut-off template from a
        // complete one.
        if (m_xml.hasError())
            fail(m_xml.errorString());
        if (!m_seenRoot)
            fail(QStringLiteral("modelo vazio"));
        return t;
    }

private:
    // Does not return, so callers may use it as the last statement of a function with a result.
    // The line number is the place the stream has reached, which for an attribute error is the
    // element's start tag.
    [[noreturn]] void fail(const QString& what) const
    {
        throw ReportError(QStringLiteral("Modelo de relatório inválido%1 (linha %2): %3")
                              .arg(m_origin.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(m_origin))
                              .arg(m_xml.lineNumber())
                              .arg(what));
    }

    // Gives an empty string both for a missing and for an empty attribute; where the difference
    // matters, has() is asked first.
    QString attr(QStringView name) const { return m_xml.attributes().value(name.toString()).toString(); }
    bool has(QStringView name) const { return m_xml.attributes().hasAttribute(name.toString()); }

    // The default applies only when the attribute is missing; an empty one is an error. Comma and
    // point both mark decimals, so "12,5" gives 12.5, but "1.234,5" turns into "1.234.5" and is
    // refused: there are no thousands separators.
    double number(QStringView name, double def) const
    {
        if (!has(name))
            return def;
        bool ok = false;
        const double v = attr(name).trimmed().replace(u',', u'.').toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("valor numérico inválido em %1=\"%2\"").arg(name.toString(), attr(name)));
        return v;
    }

    // Upper and lower case are the same here, and a word outside the two lists is an error instead
    // of falling back to the default.
    bool flag(QStringView name, bool def) const
    {
        if (!has(name))
            return def;
        const QString v = attr(name).trimmed().toLower();
        if (v == u"true" || v == u"1" || v == u"yes" || v == u"sim")
            return true;
        if (v == u"false" || v == u"0" || v == u"no" || v == u"nao")
            return false;
        fail(QStringLiteral("valor lógico inválido em %1=\"%2\"").arg(name.toString(), attr(name)));
    }

    // The default may be an invalid QColor, which callers use to mean that no colour was given; a
    // colour that is written but cannot be read is an error.
    QColor color(QStringView name, const QColor& def) const
    {
        if (!has(name))
            return def;
        const QColor c = QColor::fromString(attr(name).trimmed());
        if (!c.isValid())
            fail(QStringLiteral("cor inválida em %1=\"%2\"").arg(name.toString(), attr(name)));
        return c;
    }

    // Horizontal positions: millimetres, or columns in text mode.
    double hx(double v) const { return m_page.columns > 0 ? v * m_page.charWidth : v; }
    // Vertical counterpart of hx(): in text mode the values count rows, so with a line height of
    // 3.6 mm a height of 2 becomes 7.2 mm.
    double vy(double v) const { return m_page.columns > 0 ? v * m_page.lineHeight : v; }

    // The order matters: named size, then explicit width and height, then orientation, then
    // margins, and only then the text columns, which need the final content width.
    void readPage(TemplatePage& p)
    {
        const QString size = attr(u"size").trimmed().toUpper();
        QSizeF s{210, 297};
        if (size.isEmpty() || size == u"A4") s = {210, 297};
        else if (size == u"A5") s = {148, 210};
        else if (size == u"A3") s = {297, 420};
        else if (size == u"LETTER") s = {215.9, 279.4};
        else if (size == u"LEGAL") s = {215.9, 355.6};
        else fail(QStringLiteral("tamanho de página desconhecido \"%1\"").arg(attr(u"size")));
        s.setWidth(number(u"width", s.width()));
        // With an automatic height the size keeps the height of the named format, and the flag
        // records that it is not fixed.
        if (attr(u"height").trimmed().compare(u"auto", Qt::CaseInsensitive) == 0) {
            p.autoHeight = true;
        } else {
            s.setHeight(number(u"height", s.height()));
        }
        const QString orientation = attr(u"orientation").trimmed().toLower();
        // Turning the page swaps explicit measures too: width 100 and height 200 in landscape give
        // a page 200 wide and 100 high.
        if (orientation == u"landscape") {
            p.landscape = true;
            s = s.transposed();
        } else if (!orientation.isEmpty() && orientation != u"portrait") {
            fail(QStringLiteral("orientação desconhecida \"%1\"").arg(attr(u"orientation")));
        }
        p.size = s;
        if (has(u"margins")) {
            QList<double> m;
            // Only blanks separate the values, because a comma is a decimal sign here: "10,5 5 5
            // 5" is four margins.
            for (const QString& part : attr(u"margins").split(u' ', Qt::SkipEmptyParts)) {
                bool ok = false;
                m.append(QString(part).replace(u',', u'.').toDouble(&ok));
                if (!ok)
                    fail(QStringLiteral("margens inválidas \"%1\"").arg(attr(u"margins")));
            }
            if (m.size() == 1) p.margins = {m[0], m[0], m[0], m[0]};
            else if (m.size() == 4) p.margins = {m[0], m[1], m[2], m[3]}; // left top right bottom
            else fail(QStringLiteral("margens: um ou quatro valores (esquerda topo direita base)"));
        }
        p.columns = static_cast<int>(number(u"columns", 0));
        if (p.columns < 0)
            fail(QStringLiteral("colunas inválidas"));
        // Above zero the page is in text mode. An A4 page with side margins of 5 mm has 200 mm of
        // content; 80 columns make each 2.5 mm wide, and the font size is 2.5 / 0.62 / 0.353,
        // about 11.4 points, so that 80 characters fit in a line.
        if (p.columns > 0) {
            const double content = p.size.width() - p.margins.left() - p.margins.right();
            p.charWidth = content / p.columns;
            p.lineHeight = number(u"lineHeight", 3.6);
            m_textFontSize = p.charWidth / kMonoAdvance / kMmPerPoint;
            m_defaultFont.family = QStringLiteral("DejaVu Sans Mono");
            m_defaultFont.size = m_textFontSize;
        }
        // Read after text mode has set its own font, so a family or size written in the template
        // wins over the derived one.
        if (has(u"font"))
            m_defaultFont.family = attr(u"font");
        if (has(u"fontSize"))
            m_defaultFont.size = number(u"fontSize", m_defaultFont.size);
    }

    // Reads the children of the root in document order. Bands take their units and default font
    // from the page read so far, so a band placed before the page element does not get them.
    void readReport(ReportTemplate& t)
    {
        m_seenRoot = true;
        while (m_xml.readNextStartElement()) {
            const auto n = m_xml.name();
            if (n == u"page") {
                readPage(t.page);
                m_page = t.page;
                // Moves past the end tag of the page, ignoring anything inside it, so that the
                // loop continues with the next sibling.
                m_xml.skipCurrentElement();
            } else if (n == u"variable") {
                TemplateVariable v;
                v.name = attr(u"name");
                if (v.name.isEmpty())
                    fail(QStringLiteral("variável sem nome"));
                v.value = attr(u"value");
                t.variables.append(v);
                m_xml.skipCurrentElement();
            } else if (auto type = bandType(n)) {
                // These four bands depend on an enclosing band or group, so they are accepted by
                // readBand() only.
                if (*type == BandType::DetailData || *type == BandType::Child
                    || *type == BandType::GroupHeader || *type == BandType::GroupFooter)
                    fail(QStringLiteral("<%1> só pode estar dentro de outra banda").arg(n.toString()));
                t.bands.append(readBand(*type));
            } else {
                fail(QStringLiteral("elemento desconhecido <%1>").arg(n.toString()));
            }
        }
    }

    // Names must match exactly, including case. No value means the element is not a band, and the
    // caller decides whether that is an error.
    static std::optional<BandType> bandType(QStringView n)
    {
        if (n == u"reportTitle") return BandType::ReportTitle;
        if (n == u"pageHeader") return BandType::PageHeader;
        if (n == u"masterData") return BandType::MasterData;
        if (n == u"detailData") return BandType::DetailData;
        if (n == u"groupHeader") return BandType::GroupHeader;
        if (n == u"groupFooter") return BandType::GroupFooter;
        if (n == u"summary") return BandType::Summary;
        if (n == u"pageFooter") return BandType::PageFooter;
        if (n == u"child") return BandType::Child;
        return std::nullopt;
    }

    // Takes the band's attributes first, then its content, as reading a child moves the stream
    // away from them. Nested bands are read by recursion, so details may hold further details and
    // children further children.
    TemplateBand readBand(BandType type)
    {
        TemplateBand b;
        b.type = type;
        b.name = attr(u"name");
        b.height = vy(number(u"height", 0));
        b.visible = flag(u"visible", true);
        b.dataset = attr(u"dataset");
        b.masterField = attr(u"masterField");
        b.detailField = attr(u"detailField");
        b.stripe = color(u"stripe", QColor());
        b.newPage = flag(u"newPage", false);
        b.printIf = attr(u"printIf");
        const bool isData = type == BandType::MasterData || type == BandType::DetailData;
        if (isData && b.dataset.isEmpty())
            fail(QStringLiteral("banda de dados \"%1\" sem dataset").arg(b.name));
        // The two fields link detail to master, so one alone is an error; leaving out both is
        // accepted.
        if (type == BandType::DetailData && (b.masterField.isEmpty() != b.detailField.isEmpty()))
            fail(QStringLiteral("banda de detalhe \"%1\": informe masterField e detailField").arg(b.name));
        if (isData) {
            // Checked as a double before the cast, so 2.5 is reported instead of becoming 2. Bands
            // other than data bands do not read this attribute.
            const double columns = number(u"columns", 1);
            if (columns < 1 || columns > 50 || columns != std::floor(columns))
                fail(QStringLiteral("banda \"%1\": colunas inválidas \"%2\"").arg(b.name, attr(u"columns")));
            b.columns = static_cast<int>(columns);
            // In text mode this width counts characters: 40 at 2.5 mm each are 100 mm.
            b.columnWidth = hx(number(u"columnWidth", 0));
            if (b.columnWidth < 0)
                fail(QStringLiteral("banda \"%1\": largura de coluna inválida").arg(b.name));
        }
        // Objects, children, details and groups go into separate lists. The order within each list
        // is that of the document, but the order between different kinds is not kept.
        while (m_xml.readNextStartElement()) {
            // The name is a view into the stream's own storage, so it must be used before the
            // stream moves on.
            const auto n = m_xml.name();
            if (auto obj = objectType(n)) {
                b.objects.append(readObject(*obj));
            } else if (n == u"child") {
                b.children.append(readBand(BandType::Child));
            } else if (n == u"detailData" && isData) {
                b.details.append(readBand(BandType::DetailData));
            } else if (n == u"group" && type == BandType::MasterData) {
                // Groups are accepted in master bands only. The header and footer lists hold at
                // most one band each: a second one no longer finds its list empty and ends in the
                // error branch. Either may be left out.
                TemplateGroup g;
                g.condition = attr(u"condition");
                if (g.condition.trimmed().isEmpty())
                    fail(QStringLiteral("grupo sem condição"));
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == u"groupHeader" && g.header.isEmpty())
                        g.header.append(readBand(BandType::GroupHeader));
                    else if (m_xml.name() == u"groupFooter" && g.footer.isEmpty())
                        g.footer.append(readBand(BandType::GroupFooter));
                    else
                        fail(QStringLiteral("<group> aceita um <groupHeader> e um <groupFooter>"));
                }
                b.groups.append(g);
            } else {
                fail(QStringLiteral("elemento <%1> não cabe em <%2>").arg(n.toString(), bandName(type)));
            }
        }
        // a cell of a band in columns holds that band only; what follows starts below the row
        if (b.columns > 1 && (!b.children.isEmpty() || !b.details.isEmpty()))
            fail(QStringLiteral("banda \"%1\" em colunas não aceita <child> nem <detailData>").arg(b.name));
        return b;
    }

    // The reverse of bandType(), used for error messages; a new band type needs an entry in both.
    static QString bandName(BandType t)
    {
        switch (t) {
        case BandType::ReportTitle: return QStringLiteral("reportTitle");
        case BandType::PageHeader: return QStringLiteral("pageHeader");
        case BandType::MasterData: return QStringLiteral("masterData");
        case BandType::DetailData: return QStringLiteral("detailData");
        case BandType::GroupHeader: return QStringLiteral("groupHeader");
        case BandType::GroupFooter: return QStringLiteral("groupFooter");
        case BandType::Summary: return QStringLiteral("summary");
        case BandType::PageFooter: return QStringLiteral("pageFooter");
        case BandType::Child: return QStringLiteral("child");
        }
        return {};
    }

    static std::optional<ObjectType> objectType(QStringView n)
    {
        if (n == u"text") return ObjectType::Text;
        if (n == u"line") return ObjectType::Line;
        if (n == u"rect") return ObjectType::Rect;
        if (n == u"picture") return ObjectType::Picture;
        if (n == u"barcode") return ObjectType::Barcode;
        if (n == u"qrcode") return ObjectType::QrCode;
        return std::nullopt;
    }

    // Sides are separated by blanks or commas and combined as flags, so "left, top" sets two and
    // repeating a side changes nothing. Empty text leaves the object without a frame.
    int frameSides(const QString& text) const
    {
        int f = FrameNone;
        for (const QString& part : text.toLower().split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts)) {
            if (part == u"all") f |= FrameAll;
            else if (part == u"left") f |= FrameLeft;
            else if (part == u"top") f |= FrameTop;
            else if (part == u"right") f |= FrameRight;
            else if (part == u"bottom") f |= FrameBottom;
            else if (part == u"none") f |= FrameNone;
            else fail(QStringLiteral("lado de moldura desconhecido \"%1\"").arg(part));
        }
        return f;
    }

    // Reads the same attributes for all object types, apart from the barcode type. They must all
    // be read before the element text, which takes the stream to the end tag.
    TemplateObject readObject(ObjectType type)
    {
        TemplateObject o;
        o.type = type;
        o.name = attr(u"name");
        // In text mode with columns of 2.5 mm and rows of 3.6 mm, x = 10 and y = 2 put the object
        // at 25 mm and 7.2 mm.
        o.rect = QRectF(hx(number(u"x", 0)), vy(number(u"y", 0)), hx(number(u"w", 0)), vy(number(u"h", 0)));
        o.visible = flag(u"visible", true);
        // Starts from the page's default font, so an object names only what differs from it.
        o.font = m_defaultFont;
        if (has(u"font")) o.font.family = attr(u"font");
        o.font.size = number(u"size", o.font.size);
        o.font.bold = flag(u"bold", false);
        o.font.italic = flag(u"italic", false);
        o.font.underline = flag(u"underline", false);
        Qt::Alignment h = Qt::AlignLeft;
        const QString align = attr(u"align").toLower();
        if (align == u"center") h = Qt::AlignHCenter;
        else if (align == u"right") h = Qt::AlignRight;
        else if (align == u"justify") h = Qt::AlignJustify;
        else if (!align.isEmpty() && align != u"left") fail(QStringLiteral("alinhamento desconhecido \"%1\"").arg(align));
        // Text is centred vertically unless told otherwise, while the horizontal default is left.
        Qt::Alignment v = Qt::AlignVCenter;
        const QString valign = attr(u"valign").toLower();
        if (valign == u"top") v = Qt::AlignTop;
        else if (valign == u"bottom") v = Qt::AlignBottom;
        else if (!valign.isEmpty() && valign != u"center") fail(QStringLiteral("alinhamento vertical desconhecido \"%1\"").arg(valign));
        o.align = h | v;
        o.wordWrap = flag(u"wrap", false);
        o.stretch = flag(u"stretch", false);
        // Stretching implies word wrap, even when the template says wrap="false".
        if (o.stretch)
            o.wordWrap = true;
        o.autoWidth = flag(u"autoWidth", false);
        o.color = color(u"color", Qt::black);
        o.background = color(u"background", QColor());
        o.frame = frameSides(attr(u"frame"));
        o.frameWidth = number(u"frameWidth", 0.2);
        // The thickness of the line comes from "width", the extent of the object from "w".
        // Thickness stays in millimetres in text mode too.
        o.lineWidth = number(u"width", 0.2);
        o.fill = color(u"fill", QColor());
        o.field = attr(u"field");
        o.keepAspect = flag(u"keepAspect", true);
        o.format = attr(u"format");
        o.showText = flag(u"showText", false);
        // The attribute "type" is looked at for barcodes only; without it the code is Code 128.
        if (type == ObjectType::Barcode) {
            const QString t = attr(u"type").toLower();
            if (t.isEmpty() || t == u"code128") o.barcode = BarcodeType::Code128;
            else if (t == u"i2of5" || t == u"interleaved2of5") o.barcode = BarcodeType::Interleaved2of5;
            else if (t == u"ean13") o.barcode = BarcodeType::Ean13;
            else if (t == u"ean8") o.barcode = BarcodeType::Ean8;
            else if (t == u"code39") o.barcode = BarcodeType::Code39;
            else fail(QStringLiteral("tipo de código de barras desconhecido \"%1\"").arg(t));
        }
        if (type == ObjectType::Line) {
            // a line runs from (x, y) to (x + w, y + h); band units, not text columns, for h
            o.lineWidth = number(u"width", 0.2);
        }
        // Element text wins over the "text" attribute when both are present; an empty element
        // keeps the attribute. Blanks in the element text are not trimmed.
        QString body;
        if (has(u"text"))
            body = attr(u"text");
        // element text (the usual place for a text object's content)
        const QString inner = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        // A child element inside an object is reported by the stream as an error and ends up here.
        if (m_xml.hasError())
            fail(m_xml.errorString());
        if (!inner.isEmpty())
            body = inner;
        o.text = body;
        return o;
    }

    QXmlStreamReader m_xml;
    QString m_origin;
    // Copy of the page settings, from which hx() and vy() take the units for bands and objects.
    TemplatePage m_page;
    // Filled by readPage() and copied into each object as its starting font.
    TemplateFont m_defaultFont;
    double m_textFontSize = 0;
    bool m_seenRoot = false;
};

// Shared by the const and non-const look-ups; const lists are walked without detaching.
template <typename Bands, typename Object = std::conditional_t<std::is_const_v<Bands>, const TemplateObject, TemplateObject>>
Object* findObjectIn(Bands& bands, const QString& name)
{
    // Goes depth first: a band's own objects, then its children, its details and its groups,
    // before the next band. With duplicate names the first in this order is returned.
    for (auto& b : bands) {
        for (auto& o : b.objects) {
            if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                return &o;
        }
        if (auto* o = findObjectIn(b.children, name)) return o;
        if (auto* o = findObjectIn(b.details, name)) return o;
        for (auto& g : b.groups) {
            if (auto* o = findObjectIn(g.header, name)) return o;
            if (auto* o = findObjectIn(g.footer, name)) return o;
        }
    }
    return nullptr;
}

// Same walk as findObjectIn(), but a band is compared before the bands inside it. Bands without a
// name are passed over, so an empty name finds nothing.
template <typename Bands, typename Band = std::conditional_t<std::is_const_v<Bands>, const TemplateBand, TemplateBand>>
Band* findBandIn(Bands& bands, const QString& name)
{
    for (auto& b : bands) {
        if (!b.name.isEmpty() && b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
        if (auto* f = findBandIn(b.children, name)) return f;
        if (auto* f = findBandIn(b.details, name)) return f;
        for (auto& g : b.groups) {
            if (auto* f = findBandIn(g.header, name)) return f;
            if (auto* f = findBandIn(g.footer, name)) return f;
        }
    }
    return nullptr;
}

} // namespace

// Both checks run before the text reaches the XML stream, so an oversized or overcrowded template
// costs no parsing. The position in the attribute message counts from 1, while the scan counts
// from 0. The origin serves only to name the template in messages and in the result.
ReportTemplate ReportTemplate::parse(const QString& xml, const QString& origin)
{
    const QString where = origin.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(origin);
    if (xml.size() > kMaxBytes)
        throw ReportError(QStringLiteral("Modelo de relatório%1 maior que o tamanho permitido").arg(where));
    // The parser's duplicate check is quadratic in an element's attributes; templates use a dozen.
    if (const qsizetype at = kiv::platform::xml::scanMarkup(xml, kiv::platform::xml::ParseOptions::kMaxAttributes).crowdedAt;
        at >= 0)
        throw ReportError(QStringLiteral("Modelo de relatório inválido%1: elemento com mais de %2 atributos (posição %3)")
                              .arg(where).arg(kiv::platform::xml::ParseOptions::kMaxAttributes).arg(at + 1));
    TemplateReader reader(xml, origin);
    return reader.read();
}

// The size is checked before reading, so a huge file is not loaded into memory first. The bytes
// are decoded as UTF-8 whatever encoding the XML declaration names. The path becomes the origin,
// so parse errors name the file.
ReportTemplate ReportTemplate::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Não foi possível abrir o modelo de relatório \"%1\": %2")
                              .arg(path, f.errorString()));
    if (f.size() > kMaxBytes)
        throw ReportError(QStringLiteral("Modelo de relatório \"%1\" maior que o tamanho permitido").arg(path));
    return parse(QString::fromUtf8(f.read(f.size() + 1)), path); // one byte more: a file grown since is refused
}

// Returns nullptr when nothing matches; case is ignored. The pointer leads into the template's own
// lists, so it must not be kept while bands or objects are added or removed.
TemplateObject* ReportTemplate::findObject(const QString& name)
{
    return findObjectIn(bands, name);
}

TemplateBand* ReportTemplate::findBand(const QString& name)
{
    return findBandIn(bands, name);
}

// On a const template the list type is deduced as const, which makes the shared look-up return a
// pointer to const.
const TemplateObject* ReportTemplate::findObject(const QString& name) const
{
    return findObjectIn(bands, name);
}

const TemplateBand* ReportTemplate::findBand(const QString& name) const
{
    return findBandIn(bands, name);
}

} // namespace kiv::platform::report
