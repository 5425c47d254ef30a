/*
 * Turns a banded template and its data sources into pages of drawing items. compile() flattens the
 * template into Compiled and binds names to indexes; layOut() then walks the data rows and records
 * one small Instance per printed band, with its position, source rows and total slots.
 * renderPage() works from those instances and evaluates the texts of one page again, so a header
 * can show a total that was complete only after the header was placed. pageCount(), pageSize() and
 * renderPage() run both steps first when the report is not prepared.
 */
#include "platform/report/Report.h"

#include "platform/decimal/Decimal.h"
#include "platform/report/ReportError.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <array>
#include <cmath>

namespace kiv::platform::report {

using kiv::platform::Decimal;

namespace {

// Also the length of Instance::rows, which is indexed by level, so compile() refuses a deeper data
// band.
constexpr int kMaxLevels = 3;        // master, detail, sub-detail
constexpr double kMeasureDpi = 1200; // text is measured at print resolution
// Measuring takes this off both sides of an object, and renderPage() hands the same value on as
// the item's padding; the two must agree or text wraps differently from what was measured.
constexpr double kTextPadding = 0.5; // millimetres inside a text object's frame

// A size of zero or less becomes 10 points, since Qt accepts only positive point sizes.
QFont qfont(const TemplateFont& f)
{
    QFont font(f.family);
    font.setPointSizeF(f.size > 0 ? f.size : 10);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

// A one-pixel image used for its resolution alone: font metrics taken against it come out in
// pixels of 1200 dpi, which is 1200 / 0.0254 = 47244 dots per metre once rounded. It is built on
// first use and then shared.
const QImage& measureDevice()
{
    static const QImage dev = [] {
        QImage img(1, 1, QImage::Format_Mono);
        const int dpm = static_cast<int>(std::lround(kMeasureDpi / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return dev;
}

double pxToMm(double px) { return px / kMeasureDpi * 25.4; }
double mmToPx(double mm) { return mm / 25.4 * kMeasureDpi; }

// One piece of an object's text. isExpr tells which members count: literal for plain text, expr
// and format for a bracketed expression.
struct Segment {
    QString literal;
    ReportExpression expr;
    QString format;
    bool isExpr = false;
};

// "Total: [SUM(valor)|#,##0.00]" -> literal, expression with format. "[[" is a literal "[".
std::vector<Segment> splitText(const QString& text, const QString& objectName)
{
    std::vector<Segment> out;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'[' && i + 1 < text.size() && text.at(i + 1) == u'[') {
            literal += u'[';
            i += 2;
            continue;
        }
        // "]]" collapses to one bracket, while a single "]" outside an expression falls through
        // below and is kept as it is.
        if (c == u']' && i + 1 < text.size() && text.at(i + 1) == u']') {
            literal += u']';
            i += 2;
            continue;
        }
        if (c != u'[') {
            literal += c;
            ++i;
            continue;
        }
        // find the closing bracket outside quotes
        int j = i + 1;
        bool quote = false;
        // A "]" between quotes belongs to a string and does not end the expression. A doubled
        // quote flips the flag twice and so leaves the state as it was.
        while (j < text.size() && (quote || text.at(j) != u']')) {
            if (text.at(j) == u'\'')
                quote = !quote;
            ++j;
        }
        if (j >= text.size())
            throw ReportError(QStringLiteral("Objeto \"%1\": \"[\" sem \"]\" em \"%2\"").arg(objectName, text));
        QString inner = text.mid(i + 1, j - i - 1);
        QString fmt;
        // the format follows the last '|' outside quotes
        bool q = false;
        int bar = -1;
        // bar is overwritten at each match, so the last one stays. For "SUM(valor)|#,##0.00" it
        // ends at 10, which leaves "SUM(valor)" as the expression and "#,##0.00" as the format.
        for (int k = 0; k < inner.size(); ++k) {
            if (inner.at(k) == u'\'') q = !q;
            else if (inner.at(k) == u'|' && !q) bar = k;
        }
        if (bar >= 0) {
            fmt = inner.mid(bar + 1);
            inner = inner.left(bar);
        }
        // The literal collected so far must go out before the expression, or the pieces would
        // print in the wrong order.
        if (!literal.isEmpty()) {
            out.push_back(Segment{literal, {}, {}, false});
            literal.clear();
        }
        Segment s;
        s.isExpr = true;
        try {
            s.expr = ReportExpression::parse(inner);
        } catch (const ReportError& e) {
            // The parser does not know which object it reads for, so the object's name is put in
            // front of its message here.
            throw ReportError(QStringLiteral("Objeto \"%1\": %2").arg(objectName, e.message()));
        }
        s.format = fmt;
        out.push_back(std::move(s));
        i = j + 1;
    }
    if (!literal.isEmpty())
        out.push_back(Segment{literal, {}, {}, false});
    return out;
}

// Running state of one total. For Count, count is the number of calls; for the other kinds it is
// the number of values that could be read as decimals. min and max stay invalid until the first
// such value.
struct Accumulator {
    Decimal sum;
    std::int64_t count = 0;
    QVariant min;
    QVariant max;

    void add(const QVariant& v, AggregateKind kind);
    QVariant result(AggregateKind kind) const;
};

// Gives a value as Decimal, or nothing when it is null or cannot be read as a number.
// Floating-point types are tested before the general numeric case, because toLongLong() there
// would drop their fraction.
std::optional<Decimal> asDecimal(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return Decimal::fromDouble(v.toDouble());
    if (value::isNumeric(v))
        return Decimal(static_cast<std::int64_t>(v.toLongLong()));
    if (v.metaType().id() == QMetaType::QString)
        return Decimal::tryParse(v.toString().trimmed());
    return std::nullopt;
}

void Accumulator::add(const QVariant& v, AggregateKind kind)
{
    // Count takes each call as one row without looking at the value, which is why accumulate() can
    // pass a plain 1 for a total that has no argument.
    if (kind == AggregateKind::Count) {
        ++count;
        return;
    }
    const auto d = asDecimal(v);
    if (!d)
        return; // nulls do not count, as in SQL
    ++count;
    sum += *d;
    // The validity test comes first because an invalid variant would read as a default Decimal and
    // could win the comparison.
    if (!min.isValid() || *d < min.value<Decimal>())
        min = QVariant::fromValue(*d);
    if (!max.isValid() || *d > max.value<Decimal>())
        max = QVariant::fromValue(*d);
}

QVariant Accumulator::result(AggregateKind kind) const
{
    switch (kind) {
    case AggregateKind::Sum: return QVariant::fromValue(sum);
    case AggregateKind::Count: return QVariant::fromValue(Decimal(count));
    case AggregateKind::Avg:
        // The divisor is the number of values read, not of rows: 10, null and 5 give 15 / 2 = 7.5.
        // With no values the result is invalid, which also avoids dividing by zero.
        return count ? QVariant::fromValue(Decimal::divide(sum, Decimal(count), 10)) : QVariant();
    case AggregateKind::Min: return min;
    case AggregateKind::Max: return max;
    }
    return {};
}

} // namespace

// All that one preparation produces. compile() fills the bands, groups, totals and variables,
// layOut() adds instances, pages and slots, and renderPage() reads them. Parts refer to each other
// by index and not by pointer, because the vectors grow while they are built.
struct Report::Compiled {
    struct Object {
        // copies (implicitly shared): later edits of the report's template cannot pull them away
        std::shared_ptr<const TemplateObject> tpl;
        std::vector<Segment> segments;
        FieldRef pictureField;
    };
    // Where a total starts again: Report runs to the end of the data, Page closes in finishPage(),
    // and Group closes when the value of the group or of one outside it changes.
    enum class Scope { Report, Page, Group };
    // The position in aggregates is the total's id. The same id indexes the accumulators in
    // layOut() and the columns of each slot, so the list must not change once layout has begun.
    struct Aggregate {
        AggregateKind kind = AggregateKind::Sum;
        ReportExpression argument;
        // The data band whose rows feed the total; accumulate() skips the totals of other bands.
        int dataBand = -1;
        Scope scope = Scope::Report;
        int group = -1; // Scope::Group: index into groups
    };
    // A group belongs to the data band whose rows it splits. header and footer are -1 when the
    // template gives none.
    struct Group {
        int masterBand = -1;
        ReportExpression condition;
        int header = -1;
        int footer = -1;
        bool newPage = false;
    };
    struct Band {
        std::shared_ptr<const TemplateBand> tpl;
        BandType type = BandType::MasterData;
        int level = -1;              // data bands: 0 master, 1 detail, 2 sub-detail
        int dataset = -1;            // data bands
        int defaultDataset = -1;     // bare field names
        // Links a band to its data band and on to the outer ones; BandContext::setInstance()
        // follows this chain to find the current row of each data set.
        int contextDataBand = -1;    // the data band whose rows this band reads
        int group = -1;              // group headers and footers
        // Stays -1 without a link, and the detail band then prints all its rows under each master
        // row.
        int masterField = -1;        // detail bands
        int detailField = -1;
        std::vector<Object> objects;
        std::vector<int> children;
        std::vector<int> details;
        std::vector<int> groups;
        ReportExpression printIf;
        QHash<QString, QList<int>> detailIndex; // master key -> detail rows
        // Lets layoutBand() return the template's heights at once, without measuring text.
        bool hasStretch = false;
        int columns = 1;
        double columnWidth = 0;      // millimetres
    };
    // One printed band; about 40 bytes, so 10,000 rows cost a few hundred kilobytes.
    struct Instance {
        // Position and height are in millimetres, y being counted from the top edge of the page.
        float y = 0;
        float height = 0;
        std::int16_t band = 0;
        // The data band being walked when the band was placed; -1 before the first data row.
        std::int16_t contextBand = -1;
        std::int16_t column = 0;     // bands in columns: the cell of the row
        // Current source row per level. {4, 12, -1} means master row 4 and detail row 12, with no
        // sub-detail row.
        std::array<std::int32_t, kMaxLevels> rows{-1, -1, -1};
        // Number of the data row, counted from 1 and restarted when a group opens; used for the
        // line value and for striping.
        std::int32_t line = 0;
        std::int32_t slot = -1;      // totals of the group or report this band belongs to
        // Totals of the page the band was placed on; kept apart from slot because one band can sit
        // in a group and on a page at once.
        std::int32_t pageSlot = -1;
    };
    // A run of consecutive instances. This works because instances are only appended, and always
    // to the last page.
    struct Page {
        int first = 0;
        int count = 0;
        double height = 0;
    };

    std::vector<Band> bands;
    std::vector<Group> groups;
    std::vector<Aggregate> aggregates;
    std::vector<int> titles, pageHeaders, flow, summaries, pageFooters;
    std::vector<Instance> instances;
    std::vector<Page> pages;
    // slots[slot][id] is the result of total id for one run of a scope, such as one page. A slot
    // has a column for every total, but closeScope() fills only those of the scope being closed.
    std::vector<std::vector<QVariant>> slots;
    // Same order as the report's variable list, since bound expressions hold indexes into it.
    QList<QVariant> variableValues;
    // Taken once per preparation, so all pages show the same date and time.
    QDateTime printedAt;
};

namespace {

using Compiled = Report::Compiled;

// Turns the names in expressions into indexes while compile() binds them. Bare field names and
// totals depend on the band they stand in, so setScope() has to be called before an expression is
// bound.
class Binder : public ExpressionResolver {
public:
    Binder(Compiled& c, const QList<std::pair<QString, const ReportDataSource*>>& sources,
           const QList<std::pair<QString, QVariant>>& variables, const QString& origin)
        : m_c(c), m_sources(sources), m_variables(variables), m_origin(origin) {}

    // Compares without regard to case and throws for an unknown alias, so callers can use the
    // result without checking it.
    int datasetIndex(const QString& alias, const QString& where) const
    {
        for (int i = 0; i < m_sources.size(); ++i) {
            if (m_sources.at(i).first.compare(alias, Qt::CaseInsensitive) == 0)
                return i;
        }
        throw ReportError(QStringLiteral("Conjunto de dados \"%1\" não foi informado ao relatório (%2%3)")
                              .arg(alias, where, originText()));
    }

    QString originText() const
    {
        return m_origin.isEmpty() ? QString() : QStringLiteral(", modelo \"%1\"").arg(m_origin);
    }

    void setScope(int band, const QString& objectName)
    {
        m_band = band;
        m_object = objectName;
    }

    // A field without an alias is looked up in the default data set of the band in scope: the
    // band's own for data bands, otherwise that of the data band it reads.
    FieldRef field(const QString& alias, const QString& name) override
    {
        int ds = -1;
        if (alias.isEmpty()) {
            ds = m_band >= 0 ? m_c.bands[m_band].defaultDataset : -1;
            if (ds < 0)
                throw ReportError(QStringLiteral("Campo \"%1\" sem conjunto de dados no objeto \"%2\"%3")
                                      .arg(name, m_object, originText()));
        } else {
            ds = datasetIndex(alias, QStringLiteral("objeto \"%1\"").arg(m_object));
        }
        const int f = m_sources.at(ds).second->fieldIndex(name);
        if (f < 0)
            throw ReportError(QStringLiteral("Campo \"%1\" não existe no conjunto de dados \"%2\" (objeto \"%3\"%4)")
                                  .arg(name, m_sources.at(ds).first, m_object, originText()));
        return FieldRef{ds, f};
    }

    // Answers the same question as field() for a bare name, but with false in place of an error.
    bool hasDefaultField(const QString& name) override
    {
        const int ds = m_band >= 0 ? m_c.bands[m_band].defaultDataset : -1;
        return ds >= 0 && m_sources.at(ds).second->fieldIndex(name) >= 0;
    }

    // The index is valid for Compiled::variableValues too, as compile() copies the values in this
    // order. An unknown name gives -1.
    int variable(const QString& name) override
    {
        for (int i = 0; i < m_variables.size(); ++i) {
            if (m_variables.at(i).first.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // Registers a total and returns its id. The band the object stands in decides when the total
    // restarts; the data band, named or implied, decides which rows go into it.
    int aggregate(AggregateKind kind, const ReportExpression& argument, const QString& bandName) override
    {
        Compiled::Aggregate a;
        a.kind = kind;
        a.argument = argument;
        const Compiled::Band& here = m_c.bands[m_band];
        int owner = m_band;
        // A child band counts as part of the band it hangs from, so a total in a child of a group
        // footer is still a total of that group. The climb goes on through children of children.
        while (owner >= 0 && m_c.bands[owner].type == BandType::Child)
            owner = m_parentOf.value(owner, -1);
        const BandType ownerType = owner >= 0 ? m_c.bands[owner].type : here.type;
        if (ownerType == BandType::GroupHeader || ownerType == BandType::GroupFooter) {
            a.scope = Compiled::Scope::Group;
            a.group = m_c.bands[owner].group;
            // In a group band, a total without a band name adds the rows of the band that the
            // group splits.
            a.dataBand = m_c.groups[a.group].masterBand;
        } else if (ownerType == BandType::PageHeader || ownerType == BandType::PageFooter) {
            a.scope = Compiled::Scope::Page;
        } else if (ownerType == BandType::ReportTitle || ownerType == BandType::Summary) {
            a.scope = Compiled::Scope::Report;
        } else {
            throw ReportError(QStringLiteral("Totais só em cabeçalhos, rodapés e resumo (objeto \"%1\"%2)")
                                  .arg(m_object, originText()));
        }
        if (!bandName.isEmpty()) {
            // A named band replaces the group's own data band but leaves the scope alone, so a
            // group footer can total the rows of a detail band over that group.
            a.dataBand = -1;
            for (int i = 0; i < static_cast<int>(m_c.bands.size()); ++i) {
                const auto& b = m_c.bands[i];
                if ((b.type == BandType::MasterData || b.type == BandType::DetailData)
                    && b.tpl->name.compare(bandName, Qt::CaseInsensitive) == 0)
                    a.dataBand = i;
            }
            if (a.dataBand < 0)
                throw ReportError(QStringLiteral("Banda de dados \"%1\" desconhecida no total do objeto \"%2\"%3")
                                      .arg(bandName, m_object, originText()));
        } else if (a.dataBand < 0) {
            // Page and report totals without a band name use the first top-level data band.
            a.dataBand = m_c.flow.empty() ? -1 : m_c.flow.front();
            if (a.dataBand < 0)
                throw ReportError(QStringLiteral("Total sem banda de dados no objeto \"%1\"%2").arg(m_object, originText()));
        }
        // The argument is evaluated on rows of the data band, so its bare field names must be
        // resolved there and not in the footer that shows the total. The scope is put back for the
        // rest of the object's expressions.
        const int saved = m_band;
        m_band = a.dataBand;
        a.argument.bind(*this);
        m_band = saved;
        m_c.aggregates.push_back(std::move(a));
        return static_cast<int>(m_c.aggregates.size()) - 1;
    }

    // Filled by compile() while it flattens the tree, and read by aggregate() to climb out of
    // child bands.
    QHash<int, int> m_parentOf; // child band -> parent band

private:
    Compiled& m_c;
    const QList<std::pair<QString, const ReportDataSource*>>& m_sources;
    const QList<std::pair<QString, QVariant>>& m_variables;
    QString m_origin;
    int m_band = -1;
    QString m_object;
};

} // namespace

// The template's variables become the starting values, which setVariable() can replace or extend.
Report::Report(ReportTemplate tpl) : m_template(std::move(tpl))
{
    for (const TemplateVariable& v : m_template.variables)
        m_variables.append({v.name, v.value});
}

// Defaulted below the definition of Compiled, because a std::unique_ptr can only delete a complete
// type.
Report::~Report() = default;
Report::Report(Report&&) noexcept = default;
Report& Report::operator=(Report&&) noexcept = default;

Report Report::fromFile(const QString& path)
{
    return Report(ReportTemplate::load(path));
}

// Keeps the pointer and not a copy. renderPage() reads rows again long after layout, so the source
// has to outlive the rendering and keep its rows unchanged. A null source is accepted here and
// rejected by compile().
void Report::setDataSource(const QString& alias, const ReportDataSource* source)
{
    for (auto& s : m_sources) {
        if (s.first.compare(alias, Qt::CaseInsensitive) == 0) {
            s.second = source;
            invalidate();
            return;
        }
    }
    m_sources.append({alias, source});
    invalidate();
}

void Report::setVariable(const QString& name, const QVariant& value)
{
    for (auto& v : m_variables) {
        if (v.first.compare(name, Qt::CaseInsensitive) == 0) {
            v.second = value;
            if (m_compiled)
                m_compiled->variableValues.clear();
            invalidate();
            return;
        }
    }
    // A name the template does not declare is added, so expressions can use variables supplied by
    // the caller alone.
    m_variables.append({name, value});
    invalidate();
}

// An unknown name gives an invalid QVariant, not an error.
QVariant Report::variable(const QString& name) const
{
    for (const auto& v : m_variables) {
        if (v.first.compare(name, Qt::CaseInsensitive) == 0)
            return v.second;
    }
    return {};
}

// Gives direct access to the template's object, or throws. The compiled bands hold copies, so a
// change made through the reference reaches the pages only after another compile(); the setters
// below call invalidate() for that reason.
TemplateObject& Report::object(const QString& name)
{
    TemplateObject* o = m_template.findObject(name);
    if (!o)
        throw ReportError(QStringLiteral("Objeto \"%1\" não existe no modelo%2")
                              .arg(name, m_template.origin.isEmpty() ? QString()
                                                                     : QStringLiteral(" \"%1\"").arg(m_template.origin)));
    return *o;
}

void Report::setText(const QString& name, const QString& text)
{
    object(name).text = text;
    invalidate();
}

void Report::setVisible(const QString& name, bool visible)
{
    // Bands are searched first, so a band hides an object that has the same name.
    if (TemplateBand* b = m_template.findBand(name)) {
        b->visible = visible;
    } else {
        object(name).visible = visible;
    }
    invalidate();
}

void Report::setPicture(const QString& name, const QImage& image)
{
    if (!m_template.findObject(name))
        (void)object(name); // raises the usual error
    // Needs no new layout: picture objects do not stretch their band, and renderPage() looks the
    // image up here each time, under the lower-case name.
    m_pictures.insert(name.toLower(), image);
}

void Report::setAutoWidth(const QString& name, bool on)
{
    object(name).autoWidth = on;
    invalidate();
}

bool Report::hasObject(const QString& name) const
{
    return m_template.findObject(name) != nullptr || m_template.findBand(name) != nullptr;
}

// Lists named bands and objects in tree order: a band, its objects, then its children, details and
// groups. Unnamed ones are left out, and a name used twice appears twice.
QStringList Report::objectNames() const
{
    QStringList names;
    std::function<void(const QList<TemplateBand>&)> walk = [&](const QList<TemplateBand>& bands) {
        for (const TemplateBand& b : bands) {
            if (!b.name.isEmpty())
                names.append(b.name);
            for (const TemplateObject& o : b.objects) {
                if (!o.name.isEmpty())
                    names.append(o.name);
            }
            walk(b.children);
            walk(b.details);
            for (const TemplateGroup& g : b.groups) {
                walk(g.header);
                walk(g.footer);
            }
        }
    };
    walk(m_template.bands);
    return names;
}

void Report::onBeforePrint(const QString& name, BeforePrintHandler handler)
{
    // One handler per name, compared without case; a second one replaces the first. Handlers of
    // bands run during layout, where they can change how the pages break, and handlers of objects
    // run in renderPage() each time a page is rendered.
    m_handlers.insert(name.toLower(), std::move(handler));
    invalidate();
}

// Only the band is checked here. Whether the two fields exist is known once the data sources are
// there, so compile() checks them.
void Report::setDetailLink(const QString& detailBand, const QString& masterField, const QString& detailField)
{
    TemplateBand* b = m_template.findBand(detailBand);
    if (!b || b->type != BandType::DetailData)
        throw ReportError(QStringLiteral("Banda de detalhe \"%1\" não existe no modelo").arg(detailBand));
    b->masterField = masterField;
    b->detailField = detailField;
    invalidate();
}

void Report::setMargins(const QMarginsF& m)
{
    QMarginsF& t = m_template.page.margins;
    // A side of zero or less means "leave as it is": margins of (15, 0, 0, 0) change the left one
    // and keep the template's other three.
    if (m.left() > 0) t.setLeft(m.left());
    if (m.top() > 0) t.setTop(m.top());
    if (m.right() > 0) t.setRight(m.right());
    if (m.bottom() > 0) t.setBottom(m.bottom());
    invalidate();
}

// Counts reserved capacity rather than used elements. Bands, expressions and whatever the variants
// allocate for themselves are not included.
std::size_t Report::layoutBytes() const
{
    if (!m_compiled)
        return 0;
    std::size_t slots = 0;
    for (const auto& s : m_compiled->slots)
        slots += sizeof(s) + s.capacity() * sizeof(QVariant);
    return m_compiled->instances.capacity() * sizeof(Compiled::Instance)
        + m_compiled->pages.capacity() * sizeof(Compiled::Page) + slots;
}

namespace {

// Values seen by the expressions of one printed band.
class BandContext : public ExpressionContext {
public:
    BandContext(const Compiled& c, const QList<std::pair<QString, const ReportDataSource*>>& sources)
        : m_c(c), m_sources(sources), m_rows(static_cast<std::size_t>(sources.size()), 0) {}

    // Selects the rows, line and page numbers that the next evaluations see. It keeps the address
    // of the instance, which must therefore stay alive and in place while expressions are
    // evaluated.
    void setInstance(const Compiled::Instance& in, int page, int totalPages)
    {
        m_instance = &in;
        m_page = page;
        m_totalPages = totalPages;
        // Data sets outside the chain below read their first row, which is how a title can show a
        // field before any data row was walked.
        std::fill(m_rows.begin(), m_rows.end(), 0);
        // Goes from the band being walked outwards. A detail band with rows {4, 12, -1} sets its
        // own data set to row 12 and its master's to row 4.
        int b = in.contextBand;
        while (b >= 0) {
            const auto& band = m_c.bands[b];
            if (band.level >= 0 && band.dataset >= 0) {
                const int r = in.rows[band.level];
                m_rows[band.dataset] = r < 0 ? 0 : r;
            }
            b = band.contextDataBand == b ? -1 : band.contextDataBand;
        }
    }

    // Row 0 is also the fallback for an empty source, so the row count is tested before reading
    // and the field then comes out as an invalid value.
    QVariant fieldValue(int dataset, int field) const override
    {
        const ReportDataSource* src = m_sources.at(dataset).second;
        const int row = m_rows[dataset];
        if (row >= src->rowCount())
            return {};
        return src->value(row, field);
    }
    QVariant variableValue(int index) const override { return m_c.variableValues.value(index); }
    QVariant systemValue(SystemValue v) const override
    {
        switch (v) {
        case SystemValue::Page: return QVariant::fromValue(Decimal(m_page));
        // Still 0 while layOut() evaluates print conditions and stretching texts; the real count
        // is passed in by renderPage().
        case SystemValue::TotalPages: return QVariant::fromValue(Decimal(m_totalPages));
        case SystemValue::Line: return QVariant::fromValue(Decimal(m_instance ? m_instance->line : 0));
        case SystemValue::Date: return m_c.printedAt.date();
        case SystemValue::Time: return m_c.printedAt.time();
        case SystemValue::Now: return m_c.printedAt;
        }
        return {};
    }
    // Page totals live in the page's slot, group and report totals in the band's own. A slot is
    // filled when its scope closes, so during layout a header finds its totals still empty, while
    // renderPage() finds them complete.
    QVariant aggregateValue(int id) const override
    {
        if (!m_instance)
            return {};
        const auto& a = m_c.aggregates[id];
        const int slot = a.scope == Compiled::Scope::Page ? m_instance->pageSlot : m_instance->slot;
        if (slot < 0 || slot >= static_cast<int>(m_c.slots.size()))
            return {};
        return m_c.slots[slot].at(id);
    }

private:
    const Compiled& m_c;
    const QList<std::pair<QString, const ReportDataSource*>>& m_sources;
    std::vector<int> m_rows;
    const Compiled::Instance* m_instance = nullptr;
    int m_page = 0;
    int m_totalPages = 0;
};

// Joins literals and formatted values into the text to print. A format inside the brackets goes
// before the object's own.
QString fillText(const Compiled::Object& o, const ExpressionContext& ctx, QVariant* single)
{
    QString out;
    int exprCount = 0;
    QVariant last;
    for (const Segment& s : o.segments) {
        if (!s.isExpr) {
            out += s.literal;
            continue;
        }
        const QVariant v = s.expr.evaluate(ctx);
        ++exprCount;
        last = v;
        out += value::format(v, s.format.isEmpty() ? o.tpl->format : s.format);
    }
    // The raw value is handed over only when the expression is the entire text: "[valor]"
    // qualifies, "Total: [valor]" does not.
    if (single && exprCount == 1 && o.segments.size() == 1)
        *single = last;
    return out;
}

// Height the text needs when wrapped to the object's width. For an object 50 mm wide the text gets
// 49 mm, about 2315 pixels; the huge rectangle height keeps the measurement from being cut. The
// padding is added back above and below.
double textHeightMm(const TemplateObject& o, const QString& text)
{
    const QFontMetricsF fm(qfont(o.font), &measureDevice());
    const double w = mmToPx(std::max(1.0, o.rect.width() - 2 * kTextPadding));
    const QRectF r = fm.boundingRect(QRectF(0, 0, w, 1e7), Qt::TextWordWrap | (o.align & Qt::AlignHorizontal_Mask), text);
    return pxToMm(r.height()) + 2 * kTextPadding;
}

// Width of the text on a single line, padding included; renderPage() uses it to widen objects with
// automatic width.
double textWidthMm(const TemplateObject& o, const QString& text)
{
    const QFontMetricsF fm(qfont(o.font), &measureDevice());
    return pxToMm(fm.horizontalAdvance(text)) + 2 * kTextPadding + 0.5;
}

// Result of fitting one band to its texts. dy and h run parallel to the band's objects: how far
// each one moves down and how high it becomes.
struct BandLayout {
    double height = 0;
    std::vector<double> dy; // objects below a grown object move down with it
    std::vector<double> h;
};

// Works out the band's height and the place of its objects from the current values. layOut() needs
// the height to break pages and renderPage() needs the places, so both go through this function
// and must offer it the same rows.
BandLayout layoutBand(const Compiled::Band& b, const ExpressionContext& ctx, const TemplatePage& page)
{
    BandLayout L;
    const std::size_t n = b.objects.size();
    L.dy.assign(n, 0);
    L.h.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        L.h[i] = b.objects[i].tpl->rect.height();
    L.height = b.tpl->height;
    if (!b.hasStretch)
        return L;
    std::vector<double> growth(n, 0);
    double lowest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TemplateObject& t = *b.objects[i].tpl;
        lowest = std::max(lowest, t.rect.bottom());
        // Only visible text objects marked to stretch can grow; the others keep the template's
        // height but may still be pushed down.
        if (!t.stretch || !t.visible || t.type != ObjectType::Text)
            continue;
        const QString text = fillText(b.objects[i], ctx, nullptr);
        double need = 0;
        if (page.columns > 0) {
            // Text mode counts characters, not millimetres: the width is rounded to whole columns
            // and each wrapped line takes one line height.
            const int cols = std::max(1, static_cast<int>(std::lround(t.rect.width() / page.charWidth)));
            need = static_cast<double>(value::wrapText(text, cols).size()) * page.lineHeight;
        } else {
            need = textHeightMm(t, text);
        }
        // Objects grow and never shrink, so a short text leaves the template's design untouched.
        growth[i] = std::max(0.0, need - t.rect.height());
        L.h[i] += growth[i];
    }
    for (std::size_t j = 0; j < n; ++j) {
        const QRectF& rj = b.objects[j].tpl->rect;
        for (std::size_t i = 0; i < n; ++i) {
            // An object moves when it starts at or below the bottom of the grown one: if a text
            // grows by 7 mm, a line under it goes down 7 mm, while a neighbour beside it stays.
            // The small tolerance lets touching edges count as below.
            if (i != j && growth[i] > 0 && b.objects[i].tpl->rect.bottom() <= rj.top() + 1e-6)
                L.dy[j] += growth[i];
        }
    }
    // The blank strip under the lowest object is kept. In a band 10 mm high, a text from 3 to 8 mm
    // leaves 2 mm; if the text grows to 12 mm, the band becomes 3 + 12 + 2 = 17 mm.
    const double below = std::max(0.0, b.tpl->height - lowest);
    for (std::size_t j = 0; j < n; ++j)
        L.height = std::max(L.height, b.objects[j].tpl->rect.top() + L.dy[j] + L.h[j] + below);
    return L;
}

} // namespace

// The order matters: layOut() appends to the instances, pages and slots of the fresh, empty
// Compiled that compile() has just installed.
void Report::prepare()
{
    compile();
    layOut();
}

// Flattens the template into bands, data links and bound expressions.
void Report::compile()
{
    // Built on the side and installed in the last lines, so an error on the way leaves the
    // previous result in place.
    auto c = std::make_unique<Compiled>();
    c->printedAt = QDateTime::currentDateTime();
    const QString origin = m_template.origin;
    for (const auto& s : m_sources) {
        if (!s.second)
            throw ReportError(QStringLiteral("Conjunto de dados \"%1\" vazio (nulo)").arg(s.first));
    }
    Binder binder(*c, m_sources, m_variables, origin);

    // Flatten the band tree.
    std::function<int(const TemplateBand&, int level, int contextBand, int parent)> addBand;
    // Adds a band and everything below it, and returns its index. level counts data bands from the
    // outside, contextBand is the data band whose rows are in effect, and parent is the band it
    // hangs from, or -1 at the top.
    addBand = [&](const TemplateBand& tb, int level, int contextBand, int parent) -> int {
        const int id = static_cast<int>(c->bands.size());
        // Instances store band numbers in 16 bits, whose largest value is 32767.
        if (id > 32000)
            throw ReportError(QStringLiteral("Modelo com bandas demais"));
        // The place is reserved before the recursion, so a parent's index is lower than those of
        // its descendants. The band itself is built in a local variable and moved in afterwards.
        c->bands.push_back({});
        Compiled::Band b;
        b.tpl = std::make_shared<const TemplateBand>(tb);
        b.type = tb.type;
        b.columns = std::max(1, tb.columns);
        if (parent >= 0)
            binder.m_parentOf.insert(id, parent);
        if (tb.type == BandType::MasterData || tb.type == BandType::DetailData) {
            b.level = level;
            if (level >= kMaxLevels)
                throw ReportError(QStringLiteral("Banda \"%1\": no máximo %2 níveis de dados").arg(tb.name).arg(kMaxLevels));
            b.dataset = binder.datasetIndex(tb.dataset, QStringLiteral("banda \"%1\"").arg(tb.name));
            b.defaultDataset = b.dataset;
        } else {
            b.defaultDataset = contextBand >= 0 ? c->bands[contextBand].dataset : -1;
        }
        // data bands: the parent data band (their own rows come from the instance); other bands:
        // the data band whose rows they read
        b.contextDataBand = contextBand;
        c->bands[id] = std::move(b);
        // Children of a data band read that band's rows; children of any other band read the same
        // rows as their parent.
        const int childContext = (tb.type == BandType::MasterData || tb.type == BandType::DetailData) ? id : contextBand;
        for (const TemplateBand& ch : tb.children) {
            const int child = addBand(ch, level, childContext, id); // may grow c->bands
            c->bands[id].children.push_back(child);
        }
        for (const TemplateGroup& g : tb.groups) {
            Compiled::Group cg;
            cg.masterBand = id;
            // Parsed now but bound further down, when all bands exist.
            cg.condition = ReportExpression::parse(g.condition);
            const int gi = static_cast<int>(c->groups.size());
            c->groups.push_back(std::move(cg));
            if (!g.header.isEmpty()) {
                const int h = addBand(g.header.first(), level, id, id);
                // The number of the group goes on its header and footer bands, where
                // Binder::aggregate() finds it to give their totals the group's scope.
                c->bands[h].group = gi;
                c->groups[gi].header = h;
                c->groups[gi].newPage = g.header.first().newPage;
            }
            if (!g.footer.isEmpty()) {
                const int f = addBand(g.footer.first(), level, id, id);
                c->bands[f].group = gi;
                c->groups[gi].footer = f;
            }
            c->bands[id].groups.push_back(gi);
        }
        for (const TemplateBand& d : tb.details) {
            // Details sit one level deeper with this band as their context, so their expressions
            // can also read the current master row.
            const int detail = addBand(d, level + 1, id, id);
            c->bands[id].details.push_back(detail);
        }
        return id;
    };

    // Top-level data bands first, so page and report bands can read their rows.
    int firstMaster = -1;
    for (const TemplateBand& tb : m_template.bands) {
        if (tb.type == BandType::MasterData) {
            const int id = addBand(tb, 0, -1, -1);
            c->flow.push_back(id);
            if (firstMaster < 0)
                firstMaster = id;
        }
    }
    for (const TemplateBand& tb : m_template.bands) {
        if (tb.type == BandType::MasterData)
            continue;
        // The first master band serves as context, which lets titles, headers, footers and
        // summaries use its fields without an alias.
        const int id = addBand(tb, -1, firstMaster, -1);
        switch (tb.type) {
        case BandType::ReportTitle: c->titles.push_back(id); break;
        case BandType::PageHeader: c->pageHeaders.push_back(id); break;
        case BandType::Summary: c->summaries.push_back(id); break;
        case BandType::PageFooter: c->pageFooters.push_back(id); break;
        default: break;
        }
    }

    // Detail links and their indexes.
    for (auto& b : c->bands) {
        if (b.type != BandType::DetailData || b.tpl->masterField.isEmpty())
            continue;
        // For a detail band the context is its master, so the two link fields are looked up in
        // different data sets.
        const auto& master = c->bands[b.contextDataBand];
        const ReportDataSource* ms = m_sources.at(master.dataset).second;
        const ReportDataSource* ds = m_sources.at(b.dataset).second;
        b.masterField = ms->fieldIndex(b.tpl->masterField);
        b.detailField = ds->fieldIndex(b.tpl->detailField);
        if (b.masterField < 0 || b.detailField < 0)
            throw ReportError(QStringLiteral("Ligação mestre-detalhe da banda \"%1\": campo \"%2\" ou \"%3\" não existe%4")
                                  .arg(b.tpl->name, b.tpl->masterField, b.tpl->detailField, binder.originText()));
        const int n = ds->rowCount();
        // Indexing the detail rows once saves a scan of the whole source for each master row. Keys
        // are compared as text and rows keep their order: keys 7, 8, 7 give 7 -> {0, 2} and 8 ->
        // {1}.
        for (int r = 0; r < n; ++r)
            b.detailIndex[value::toText(ds->value(r, b.detailField))].append(r);
    }

    // Bind every object's expressions.
    for (int bi = 0; bi < static_cast<int>(c->bands.size()); ++bi) {
        // Holding a reference is fine from here on, because no more bands are added; binding may
        // add totals, which live in another vector.
        auto& b = c->bands[bi];
        for (const TemplateObject& o : b.tpl->objects) {
            Compiled::Object co;
            co.tpl = std::make_shared<const TemplateObject>(o);
            binder.setScope(bi, o.name.isEmpty() ? QStringLiteral("sem nome") : o.name);
            if (o.type == ObjectType::Text || o.type == ObjectType::Barcode || o.type == ObjectType::QrCode) {
                co.segments = splitText(o.text, o.name);
                for (Segment& s : co.segments) {
                    if (s.isExpr)
                        s.expr.bind(binder);
                }
            }
            if (o.type == ObjectType::Picture && !o.field.isEmpty()) {
                const QString f = o.field;
                const int dot = f.indexOf(u'.');
                // "clientes.logo" splits into alias and field at the first dot; without a dot the
                // field comes from the band's default data set.
                co.pictureField = dot > 0 ? binder.field(f.left(dot), f.mid(dot + 1)) : binder.field(QString(), f);
            }
            if (o.stretch)
                b.hasStretch = true;
            b.objects.push_back(std::move(co));
        }
    }
    for (auto& g : c->groups) {
        // A condition is evaluated on the rows of the band being split, so its names are resolved
        // there and not in the group's header.
        binder.setScope(g.masterBand, QStringLiteral("grupo"));
        g.condition.bind(binder);
    }
    for (int bi = 0; bi < static_cast<int>(c->bands.size()); ++bi) {
        auto& b = c->bands[bi];
        if (b.tpl->printIf.trimmed().isEmpty())
            continue;
        // The band itself takes the place of an object name in error messages, since a print
        // condition belongs to no object.
        binder.setScope(bi, b.tpl->name.isEmpty() ? QStringLiteral("banda") : b.tpl->name);
        try {
            b.printIf = ReportExpression::parse(b.tpl->printIf);
        } catch (const ReportError& e) {
            throw ReportError(QStringLiteral("Banda \"%1\": %2").arg(b.tpl->name, e.message()));
        }
        b.printIf.bind(binder);
    }
    for (const auto& v : m_variables)
        c->variableValues.append(v.second);

    m_compiled = std::move(c);
    m_prepared = true;
}

// Walks the data once and places bands from top to bottom. The lambdas below share y, cur and the
// current slots: place() and placeCell() record a band, emitBand() decides whether and on which
// page it goes, and walkData() drives them row by row and feeds the totals.
void Report::layOut()
{
    // Pass one: lay the bands out on pages.
    Compiled& C = *m_compiled;
    const TemplatePage& page = m_template.page;
    const double top = page.margins.top();
    const double pageH = page.size.height();
    double footerH = 0;
    for (int f : C.pageFooters) {
        // Room for the footers is reserved by the template's flag and height. A footer that its
        // condition or handler hides later still keeps its room on the page.
        if (C.bands[f].tpl->visible)
            footerH += C.bands[f].tpl->height;
    }
    // On a page 297 mm high with a bottom margin of 10 and a footer of 8, bands may reach down to
    // 279.
    const double bottomLimit = pageH - page.margins.bottom() - footerH;
    const double contentW = page.size.width() - page.margins.left() - page.margins.right();
    for (auto& b : C.bands) {
        if (b.columns > 1)
            b.columnWidth = b.tpl->columnWidth > 0 ? b.tpl->columnWidth : contentW / b.columns;
    }

    BandContext ctx(C, m_sources);
    // One accumulator per total, used again for each page or group in turn; closeScope() empties
    // it.
    std::vector<Accumulator> acc(C.aggregates.size());
    double y = top;
    // Tells whether the page holds more than its headers; without it, a band too tall for any page
    // would ask for new pages without end.
    bool pageHasFlow = false;
    int reportSlot = -1;
    int pageSlot = -1;
    std::vector<int> groupSlot(C.groups.size(), -1);
    // Copied into each instance that is placed, so whoever changes it for a special band has to
    // restore it afterwards.
    Compiled::Instance cur; // rows and line of the band being laid out
    // the row of cells being filled by a band in columns
    int columnBand = -1;
    int column = 0;
    double rowTop = 0;

    const auto newSlot = [&]() {
        C.slots.emplace_back(C.aggregates.size());
        return static_cast<int>(C.slots.size()) - 1;
    };
    // Stores the results of one scope in its slot and starts those totals again. For groups only
    // the given group is touched, so the totals of outer groups keep running.
    const auto closeScope = [&](Compiled::Scope scope, int group, int slot) {
        for (std::size_t i = 0; i < C.aggregates.size(); ++i) {
            const auto& a = C.aggregates[i];
            if (a.scope != scope || (scope == Compiled::Scope::Group && a.group != group))
                continue;
            if (slot >= 0)
                C.slots[slot][i] = acc[i].result(a.kind);
            acc[i] = Accumulator();
        }
    };

    // The template's flag comes first, then the print condition, which is skipped for a hidden
    // band. A handler has the last word and can also show a band that the first two would hide.
    const auto bandVisible = [&](int bi) {
        const auto& b = C.bands[bi];
        bool visible = b.tpl->visible;
        if (visible && !b.printIf.isEmpty()) {
            // the page being filled is known; the number of pages is not yet
            ctx.setInstance(cur, static_cast<int>(C.pages.size()), 0);
            visible = value::toBool(b.printIf.evaluate(ctx));
        }
        if (!b.tpl->name.isEmpty()) {
            const auto h = m_handlers.constFind(b.tpl->name.toLower());
            if (h != m_handlers.constEnd()) {
                PrintedObject po;
                po.name = b.tpl->name;
                po.isBand = true;
                po.visible = visible;
                (*h)(po);
                visible = po.visible;
            }
        }
        return visible;
    };

    const auto bandHeight = [&](int bi, const Compiled::Instance& in) {
        const auto& b = C.bands[bi];
        if (!b.hasStretch)
            return b.tpl->height;
        ctx.setInstance(in, static_cast<int>(C.pages.size()), 0);
        return layoutBand(b, ctx, page).height;
    };

    // Declared ahead because they call one another: emitBand() may break the page, starting a page
    // places the headers, and a header's children go through emitBand() again.
    std::function<void(int)> emitBand;
    std::function<void()> startPage;
    std::function<void()> finishPage;

    // Records a band at y over the full width and moves y below it. It also ends an open row of
    // cells, so the next cell begins a new row.
    const auto place = [&](int bi, double h) {
        Compiled::Instance in = cur;
        in.band = static_cast<std::int16_t>(bi);
        in.y = static_cast<float>(y);
        in.height = static_cast<float>(h);
        in.column = 0;
        in.pageSlot = pageSlot;
        // Bands outside any group read the totals of the report.
        if (in.slot < 0)
            in.slot = reportSlot;
        C.instances.push_back(in);
        C.pages.back().count++;
        y += h;
        columnBand = -1;
    };

    // A cell of a band in columns: beside the previous cell, or at the start of a new row.
    const auto placeCell = [&](int bi, double h) {
        Compiled::Instance in = cur;
        in.band = static_cast<std::int16_t>(bi);
        in.y = static_cast<float>(rowTop);
        in.height = static_cast<float>(h);
        in.column = static_cast<std::int16_t>(column);
        in.pageSlot = pageSlot;
        if (in.slot < 0)
            in.slot = reportSlot;
        C.instances.push_back(in);
        C.pages.back().count++;
        // The row is as high as its tallest cell, so y moves down only when a cell is higher than
        // those before it.
        y = std::max(y, rowTop + h);
        columnBand = bi;
        // With three columns this runs 1, 2, 0; reaching 0 makes emitBand() open a new row for the
        // next cell.
        column = (column + 1) % C.bands[bi].columns;
    };

    const auto placePageHeaders = [&]() {
        for (int h : C.pageHeaders) {
            if (bandVisible(h)) {
                cur.slot = reportSlot;
                place(h, bandHeight(h, cur));
                for (int ch : C.bands[h].children)
                    emitBand(ch);
            }
        }
    };

    finishPage = [&]() {
        if (C.pages.empty())
            return;
        // Footers stand at the foot of a fixed page, but directly under the last band when the
        // page takes its height from its content.
        double fy = page.autoHeight ? y : bottomLimit;
        const auto savedCur = cur; // the band that broke the page keeps its own totals
        for (int f : C.pageFooters) {
            if (!bandVisible(f))
                continue;
            const double saved = y;
            y = fy;
            cur.slot = reportSlot;
            place(f, C.bands[f].tpl->height);
            fy = y;
            y = saved;
        }
        cur = savedCur;
        // Page totals are stored after the footers are placed, which is soon enough: instances
        // hold the slot number, and the texts are filled in by renderPage().
        closeScope(Compiled::Scope::Page, -1, pageSlot);
        C.pages.back().height = page.autoHeight ? fy + page.margins.bottom() : pageH;
    };

    startPage = [&]() {
        // The page's run of instances starts at the current end of the list, so the page has to be
        // added before its headers are placed.
        C.pages.push_back(Compiled::Page{static_cast<int>(C.instances.size()), 0, pageH});
        y = top;
        columnBand = -1;
        pageHasFlow = false;
        // The new slot must exist before the headers, since place() copies its number into them.
        pageSlot = newSlot();
        const auto saved = cur;
        placePageHeaders();
        // A header's children go through emitBand(), which sets the flag, so it is cleared again
        // here: headers do not count as content.
        pageHasFlow = false;
        cur = saved;
    };

    const auto breakPage = [&]() {
        finishPage();
        startPage();
    };

    // Prints one band with its children if it is visible. The height is taken first, because it
    // decides whether the band still fits on this page.
    emitBand = [&](int bi) {
        if (!bandVisible(bi))
            return;
        const double h = bandHeight(bi, cur);
        const bool inColumns = C.bands[bi].columns > 1;
        if (inColumns && columnBand == bi && column > 0) {
            placeCell(bi, h); // the row was placed with its first cell
            return;
        }
        // a band taller than the free space goes to the next page, unless the page holds
        // nothing but its headers (it would not fit there either)
        if (!page.autoHeight && y + h > bottomLimit + 1e-6 && pageHasFlow)
            breakPage();
        // Has to follow the page break, as startPage() clears the flag.
        pageHasFlow = true;
        if (inColumns) {
            column = 0;
            rowTop = y;
            placeCell(bi, h);
            return;
        }
        place(bi, h);
        for (int ch : C.bands[bi].children)
            emitBand(ch);
    };

    // Adds the current row to the totals fed by this band, whatever their scope. The row counts
    // even if its band was hidden.
    const auto accumulate = [&](int dataBand) {
        for (std::size_t i = 0; i < C.aggregates.size(); ++i) {
            const auto& a = C.aggregates[i];
            if (a.dataBand != dataBand)
                continue;
            ctx.setInstance(cur, 0, 0);
            acc[i].add(a.argument.isEmpty() ? QVariant(1) : a.argument.evaluate(ctx), a.kind);
        }
    };

    std::function<void(int, const QList<int>*)> walkData;
    // Prints the rows of one data band with their groups and, through recursion, their details.
    // rows lists the rows to take; null means the entire source.
    walkData = [&](int bi, const QList<int>* rows) {
        const auto& b = C.bands[bi];
        const ReportDataSource* src = m_sources.at(b.dataset).second;
        const int n = rows ? static_cast<int>(rows->size()) : src->rowCount();
        std::vector<QVariant> groupValues(b.groups.size());
        int line = 0;
        for (int k = 0; k < n; ++k) {
            // k counts the rows printed here, while r is the row's number in the source; for a
            // linked detail the two differ.
            const int r = rows ? rows->at(k) : k;
            cur.rows[b.level] = r;
            // Rows left over from the details of the previous row must not show up under this one.
            for (int l = b.level + 1; l < kMaxLevels; ++l)
                cur.rows[l] = -1;
            cur.contextBand = static_cast<std::int16_t>(bi);
            // groups: find the outermost one whose value changed
            int changed = static_cast<int>(b.groups.size());
            std::vector<QVariant> values(b.groups.size());
            ctx.setInstance(cur, 0, 0);
            for (std::size_t g = 0; g < b.groups.size(); ++g) {
                values[g] = C.groups[b.groups[g]].condition.evaluate(ctx);
                if (changed == static_cast<int>(b.groups.size())
                    && (k == 0 || value::toText(values[g]) != value::toText(groupValues[g])))
                    changed = static_cast<int>(g);
            }
            if (k > 0) {
                // close the changed groups, innermost first, with the previous row
                for (int g = static_cast<int>(b.groups.size()) - 1; g >= changed; --g) {
                    const auto& grp = C.groups[b.groups[g]];
                    const auto rowNow = cur;
                    // A footer belongs to the rows that have just ended, so it must read the last
                    // of them and not the row that caused the change.
                    cur.rows[b.level] = rows ? rows->at(k - 1) : k - 1;
                    // The totals are stored before the footer is emitted, so its print condition
                    // and stretching texts can already use them.
                    closeScope(Compiled::Scope::Group, b.groups[g], groupSlot[b.groups[g]]);
                    if (grp.footer >= 0) {
                        cur.slot = groupSlot[b.groups[g]];
                        emitBand(grp.footer);
                    }
                    cur = rowNow;
                }
            }
            for (int g = changed; g < static_cast<int>(b.groups.size()); ++g) {
                const int gi = b.groups[g];
                // Each run of a group gets its own slot, because the headers and footers of
                // earlier runs still need theirs when they are rendered.
                groupSlot[gi] = newSlot();
                const auto& grp = C.groups[gi];
                // The first row does not break, so the first group starts on the page already
                // open.
                if (grp.newPage && k > 0)
                    breakPage();
                if (grp.header >= 0) {
                    cur.slot = groupSlot[gi];
                    emitBand(grp.header);
                }
                if (g == 0 || changed <= g)
                    line = 0;
            }
            groupValues = values;
            // Rows carry the slot of the innermost group, the last in the list.
            cur.slot = b.groups.empty() ? reportSlot : groupSlot[b.groups.back()];
            cur.line = ++line;
            emitBand(bi);
            // Must come after emitBand(): if the row moves to a new page, the old page's totals
            // are closed first and the row counts on the page where it is printed.
            accumulate(bi);
            for (int d : b.details) {
                const auto& db = C.bands[d];
                const QList<int>* detailRows = nullptr;
                static const QList<int> none;
                if (db.masterField >= 0) {
                    const auto it = db.detailIndex.constFind(value::toText(src->value(r, db.masterField)));
                    // A master row without matching details gets an empty list and not null, since
                    // null would print the entire detail source.
                    detailRows = it == db.detailIndex.constEnd() ? &none : &*it;
                }
                // The recursion overwrites rows, context, slot and line, and the next detail band
                // and the group footers need those of this level.
                const auto here = cur;
                walkData(d, detailRows);
                cur = here;
            }
        }
        // After the last row no change of value closes the groups, so they are closed here,
        // innermost first. Without rows none was opened and no footer is printed.
        if (n > 0) {
            for (int g = static_cast<int>(b.groups.size()) - 1; g >= 0; --g) {
                const auto& grp = C.groups[b.groups[g]];
                closeScope(Compiled::Scope::Group, b.groups[g], groupSlot[b.groups[g]]);
                if (grp.footer >= 0) {
                    cur.slot = groupSlot[b.groups[g]];
                    emitBand(grp.footer);
                }
            }
        }
        // the caller restores its own rows; bands after the data (summary) read the last row
    };

    reportSlot = newSlot();
    cur.slot = reportSlot;
    // The first page is set up by hand and not with startPage(), which would put the page headers
    // above the title.
    C.pages.push_back(Compiled::Page{0, 0, pageH});
    y = top;
    pageSlot = newSlot();
    for (int t : C.titles) {
        cur.slot = reportSlot;
        emitBand(t);
    }
    // page headers of the first page follow the title
    placePageHeaders();
    // Title and headers do not count as content of the first page, so a tall first band stays
    // under them instead of leaving a page with nothing else on it.
    pageHasFlow = false;
    for (int m : C.flow)
        walkData(m, nullptr);
    // Report totals are stored before the summary is emitted, so its print conditions and
    // stretching texts see the final values.
    closeScope(Compiled::Scope::Report, -1, reportSlot);
    for (int s : C.summaries) {
        cur.slot = reportSlot;
        emitBand(s);
    }
    // The last page has no following break, so its footers, totals and height are settled here.
    finishPage();
}

int Report::pageCount()
{
    if (!m_prepared)
        prepare();
    return static_cast<int>(m_compiled->pages.size());
}

// The width is the template's for every page, while the height may differ from page to page when
// it follows the content.
QSizeF Report::pageSize(int index)
{
    if (!m_prepared)
        prepare();
    const auto& p = m_compiled->pages.at(index);
    return QSizeF(m_template.page.size.width(), p.height);
}

// Builds the drawing items of one page from its instances. It leaves the layout as it is, so pages
// can be asked for in any order and more than once; object handlers run again on each call.
RenderedPage Report::renderPage(int index)
{
    if (!m_prepared)
        prepare();
    const Compiled& C = *m_compiled;
    if (index < 0 || index >= static_cast<int>(C.pages.size()))
        throw ReportError(QStringLiteral("Página %1 não existe (o relatório tem %2)").arg(index + 1).arg(C.pages.size()));
    const auto& pg = C.pages[index];
    RenderedPage out;
    out.size = QSizeF(m_template.page.size.width(), pg.height);
    out.margins = m_template.page.margins;
    out.columns = m_template.page.columns;
    out.charWidth = m_template.page.charWidth;
    out.lineHeight = m_template.page.lineHeight;
    const double left = m_template.page.margins.left();
    const double contentW = m_template.page.size.width() - left - m_template.page.margins.right();
    BandContext ctx(C, m_sources);
    const int total = static_cast<int>(C.pages.size());
    for (int k = 0; k < pg.count; ++k) {
        const auto& in = C.instances[pg.first + k];
        const auto& b = C.bands[in.band];
        // Pages are numbered from 1 in the text, and here the total is known at last.
        ctx.setInstance(in, index + 1, total);
        // Cells are shifted by their column; a band without columns has column 0 and stays at the
        // left margin.
        const QPointF origin(left + in.column * b.columnWidth, in.y);
        const BandLayout layout = layoutBand(b, ctx, m_template.page);
        // Even lines get the stripe. It goes into the list ahead of the band's objects and covers
        // one cell for bands in columns, otherwise the content width.
        if (b.tpl->stripe.isValid() && in.line % 2 == 0) {
            RenderedItem s;
            s.kind = RenderedItem::Kind::Rect;
            s.rect = QRectF(origin, QSizeF(b.columns > 1 ? b.columnWidth : contentW, in.height));
            s.fill = b.tpl->stripe;
            s.lineWidth = 0;
            s.band = k;
            s.bandType = b.type;
            out.items.append(std::move(s));
        }
        for (std::size_t oi = 0; oi < b.objects.size(); ++oi) {
            const auto& o = b.objects[oi];
            const TemplateObject& t = *o.tpl;
            // What a handler sees and may change. Visibility, text and picture are read back from
            // it below; geometry and font come from the template.
            PrintedObject po;
            po.name = t.name;
            po.type = t.type;
            po.visible = t.visible;
            QVariant single;
            if (t.type == ObjectType::Text || t.type == ObjectType::Barcode || t.type == ObjectType::QrCode)
                po.text = fillText(o, ctx, &single);
            if (t.type == ObjectType::Picture) {
                // An image set by the caller goes before the one from the data. A field may hold a
                // ready QImage or the bytes of an encoded image file.
                po.picture = m_pictures.value(t.name.toLower());
                if (po.picture.isNull() && o.pictureField.dataset >= 0) {
                    const QVariant v = ctx.fieldValue(o.pictureField.dataset, o.pictureField.field);
                    if (v.metaType().id() == QMetaType::QImage)
                        po.picture = v.value<QImage>();
                    else if (!v.isNull())
                        po.picture = QImage::fromData(v.toByteArray());
                }
            }
            if (!t.name.isEmpty()) {
                const auto h = m_handlers.constFind(t.name.toLower());
                // Runs after text and picture are filled in, so the handler sees the final values,
                // and before the visibility test, so it can also show a hidden object.
                if (h != m_handlers.constEnd())
                    (*h)(po);
            }
            if (!po.visible)
                continue;
            RenderedItem item;
            item.objectName = t.name;
            item.band = k;
            item.bandType = b.type;
            // Adds the shift caused by grown objects above, then takes the height that
            // layoutBand() worked out.
            item.rect = t.rect.translated(origin + QPointF(0, layout.dy[oi]));
            item.rect.setHeight(layout.h[oi]);
            switch (t.type) {
            case ObjectType::Text: {
                item.kind = RenderedItem::Kind::Text;
                item.text = po.text;
                item.value = single;
                item.font = t.font;
                item.align = t.align;
                item.wordWrap = t.wordWrap;
                item.color = t.color;
                item.background = t.background;
                item.frame = t.frame;
                item.frameWidth = t.frameWidth;
                item.padding = m_template.page.columns > 0 ? 0 : kTextPadding;
                if (m_template.page.columns > 0 && t.wordWrap) {
                    // text mode wraps by columns, the same way on paper and in the text export
                    const int cols = std::max(1, static_cast<int>(std::lround(t.rect.width() / m_template.page.charWidth)));
                    item.text = value::wrapText(po.text, cols).join(u'\n');
                    item.wordWrap = false;
                    item.align = (t.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
                }
                if (t.autoWidth) {
                    const double need = textWidthMm(t, po.text);
                    // The object widens away from its aligned edge and never narrows. With 30 mm
                    // needed and 20 available, centred text gains 5 on each side, right-aligned
                    // text gains 10 on the left, and other text 10 on the right.
                    if (need > item.rect.width()) {
                        const double extra = need - item.rect.width();
                        if (t.align & Qt::AlignHCenter)
                            item.rect.adjust(-extra / 2, 0, extra / 2, 0);
                        else if (t.align & Qt::AlignRight)
                            item.rect.adjust(-extra, 0, 0, 0);
                        else
                            item.rect.adjust(0, 0, extra, 0);
                    }
                }
                break;
            }
            case ObjectType::Line:
                item.kind = RenderedItem::Kind::Line;
                item.lineWidth = t.lineWidth;
                item.color = t.color;
                break;
            case ObjectType::Rect:
                item.kind = RenderedItem::Kind::Rect;
                item.lineWidth = t.lineWidth;
                item.color = t.color;
                item.fill = t.fill;
                break;
            case ObjectType::Picture:
                // No picture means no item; continue goes on with the next object of the band.
                if (po.picture.isNull())
                    continue;
                item.kind = RenderedItem::Kind::Image;
                item.image = po.picture;
                item.keepAspect = t.keepAspect;
                break;
            case ObjectType::Barcode:
            case ObjectType::QrCode: {
                // An empty text is skipped before encoding, so a row without a code leaves a blank
                // space.
                if (po.text.isEmpty())
                    continue;
                item.kind = RenderedItem::Kind::Shape;
                item.color = t.color;
                item.keepSquare = t.type == ObjectType::QrCode;
                try {
                    item.shape = std::make_shared<const BarcodeShape>(
                        t.type == ObjectType::QrCode ? encodeQrCode(po.text) : encodeBarcode(t.barcode, po.text));
                } catch (const ReportError& e) {
                    throw ReportError(QStringLiteral("Objeto \"%1\": %2").arg(t.name, e.message()));
                }
                if (t.showText && t.type == ObjectType::Barcode) {
                    // The caption takes a quarter of the height but at most 4 mm: a code 10 mm
                    // high keeps 7.5 for the bars and gives 2.5 to the text.
                    const double textH = std::min(4.0, t.rect.height() / 4);
                    RenderedItem caption;
                    caption.kind = RenderedItem::Kind::Text;
                    caption.objectName = t.name;
                    caption.band = k;
                    caption.bandType = b.type;
                    caption.text = po.text;
                    caption.font = t.font;
                    caption.font.size = std::min(t.font.size, 8.0);
                    caption.align = Qt::AlignHCenter | Qt::AlignVCenter;
                    // Computed from the full rectangle, so it has to come before the bars are
                    // shortened in the next line.
                    caption.rect = QRectF(item.rect.left(), item.rect.bottom() - textH, item.rect.width(), textH);
                    item.rect.setHeight(item.rect.height() - textH);
                    out.items.append(std::move(item));
                    out.items.append(std::move(caption));
                    // Both items are already in the list, so the common append at the end of the
                    // loop is skipped.
                    continue;
                }
                break;
            }
            }
            out.items.append(std::move(item));
        }
    }
    return out;
}

} // namespace kiv::platform::report
