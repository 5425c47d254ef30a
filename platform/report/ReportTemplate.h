// A report template: page, bands and named objects, read from our XML format (docs/reports.md).
#pragma once

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kiv::platform::report {

enum class BandType {
    ReportTitle,
    PageHeader,
    MasterData,
    DetailData,
    GroupHeader,
    GroupFooter,
    Summary,
    PageFooter,
    Child,
};

enum class ObjectType { Text, Line, Rect, Picture, Barcode, QrCode };

enum class BarcodeType { Code128, Interleaved2of5, Ean13, Ean8, Code39 };

struct TemplateFont {
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Frame sides of a text object.
enum FrameSide : int { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct TemplateObject {
    ObjectType type = ObjectType::Text;
    QString name;
    QRectF rect;              // millimetres, relative to the band's top-left corner
    bool visible = true;
    // text
    QString text;             // literal text with [expression] and [expression|format] parts
    QString format;           // display format for every part without its own
    TemplateFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    bool stretch = false;     // grows the band to fit wrapped text
    bool autoWidth = false;   // widens to fit the text, so a long title is never cut
    QColor color = Qt::black;
    QColor background;        // invalid: transparent
    int frame = FrameNone;
    double frameWidth = 0.2;  // millimetres
    // line, rect
    double lineWidth = 0.2;   // millimetres
    QColor fill;              // rect fill; invalid: none
    // picture
    QString field;            // picture from a field holding image bytes
    bool keepAspect = true;
    // barcode, qrcode
    BarcodeType barcode = BarcodeType::Code128;
    bool showText = false;
};

struct TemplateBand;

struct TemplateGroup {
    QString condition;        // expression; a change starts a new group
    QList<TemplateBand> header; // zero or one
    QList<TemplateBand> footer; // zero or one
};

struct TemplateBand {
    BandType type = BandType::MasterData;
    QString name;
    double height = 0;        // millimetres
    bool visible = true;
    QString dataset;          // data bands
    QString masterField;      // detail bands: the master's field ...
    QString detailField;      // ... equal to this field of the detail rows
    QColor stripe;            // data bands: fills every second line
    bool newPage = false;     // group headers: start each group on a new page
    QString printIf;          // expression; the band prints only where it is true (Page is known)
    int columns = 1;          // data bands: rows laid side by side, this many across
    double columnWidth = 0;   // millimetres; 0: the printable width divided by `columns`
    QList<TemplateObject> objects;
    QList<TemplateBand> children;  // child bands, printed right after this one
    QList<TemplateBand> details;   // detail data bands of a data band
    QList<TemplateGroup> groups;   // groups of a master data band, outermost first
};

struct TemplateVariable {
    QString name;
    QVariant value;
};

struct TemplatePage {
    QSizeF size{210, 297};          // millimetres, after orientation
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10};
    bool autoHeight = false;         // receipt rolls: one page as long as its content
    // Text mode: positions in columns and lines, for roll and dot-matrix printers.
    int columns = 0;                 // 0: not text mode
    double charWidth = 0;            // millimetres per column
    double lineHeight = 0;           // millimetres per line
};

class ReportTemplate {
public:
    // Larger templates are refused before they are read (ours are some kilobytes).
    static constexpr qsizetype kMaxBytes = 4 * 1024 * 1024;

    // Throws ReportError with the file and line of the fault; a text over kMaxBytes characters, or
    // an element with more attributes than any template uses, is refused before it is parsed.
    [[nodiscard]] static ReportTemplate parse(const QString& xml, const QString& origin = QString());
    [[nodiscard]] static ReportTemplate load(const QString& path);

    TemplatePage page;
    QString title;
    QList<TemplateVariable> variables;
    QList<TemplateBand> bands;      // top level, in template order
    QString origin;                 // file the template came from, for messages

    // The band or object of that name, case ignored; nullptr when absent.
    [[nodiscard]] TemplateObject* findObject(const QString& name);
    [[nodiscard]] TemplateBand* findBand(const QString& name);
    [[nodiscard]] const TemplateObject* findObject(const QString& name) const;
    [[nodiscard]] const TemplateBand* findBand(const QString& name) const;
};

} // namespace kiv::platform::report
