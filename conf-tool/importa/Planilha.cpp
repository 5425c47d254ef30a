/*
 * Turns the first worksheet of an .xlsx or .xls file into a grid of texts, with the parsing kept
 * apart from the program that wants the grid. lePlanilha starts the reader and rebuilds the grid
 * from the records left in a temporary file; leNestePrograma picks a parser by extension, and
 * escreveGrade writes a grid as such records. Both parsers place their cells through poe, which
 * holds the size bounds and keeps rows short, and write fractional numbers through textoDoNumero.
 * Failures found here leave through falha as ErroPlanilha, and lePlanilha turns the reader's
 * ErroLeitura into the same type.
 */
#include "conf-tool/importa/Planilha.h"

#include "conf-tool/importa/LinhasLidas.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <cmath>
#include <freexl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>
#include <optional>
#include <zip.h>

namespace kiv::conf_tool::importa {

namespace {

// A sheet larger than this is no product list: refused before it fills the memory.
constexpr int kMaxLinhas = 200000;
// Both bounds are counts, while poe gets 0-based indices: column index 255 ("IV") is the last one
// taken.
constexpr int kMaxColunas = 256;
// Bound on a part's unpacked size, tested before its buffer is allocated. It also keeps the size
// within the int that analisa passes to libxml2.
constexpr zip_uint64_t kMaxParte = 256u * 1024u * 1024u;

// Being noreturn, it may end a function that has a result, as in primeiraPlanilha. Both texts go
// in through one arg call, so a "%2" inside a file name is not taken for a placeholder.
[[noreturn]] void falha(const QString& caminho, const QString& motivo)
{
    throw ErroPlanilha(QStringLiteral("Não foi possível ler a planilha %1: %2").arg(QFileInfo(caminho).fileName(), motivo));
}

// Grows the grid just as far as the cell needs: a text at row 4, column 2 of an empty grid gives
// four empty rows and a fifth with three texts. The bounds are tested before the empty text is
// dropped, so an empty cell beyond them also refuses the file.
void poe(Grade& g, int linha, int coluna, const QString& texto, const QString& caminho)
{
    if (linha >= kMaxLinhas || coluna >= kMaxColunas)
        falha(caminho, QStringLiteral("a planilha passa de %1 linhas ou %2 colunas").arg(kMaxLinhas).arg(kMaxColunas));
    if (texto.isEmpty())
        return;
    while (g.size() <= linha)
        g.append(QStringList());
    QStringList& l = g[linha];
    while (l.size() <= coluna)
        l.append(QString());
    // When two cells claim the same place, the later non-empty one wins.
    l[coluna] = texto;
}

// ---- .xlsx

struct Zip {
    // Owned handle: the destructor also runs when falha throws. zip_discard closes the archive
    // without writing anything back.
    zip_t* z = nullptr;
    ~Zip()
    {
        if (z)
            zip_discard(z);
    }
};

// The part's bytes; nothing when the archive has no such part.
std::optional<QByteArray> parte(zip_t* z, const QString& nome, const QString& caminho)
{
    const QByteArray n = nome.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    // An absent part is not an error at this level: the shared strings may be lacking, while the
    // callers that need a part refuse the file themselves.
    if (zip_stat(z, n.constData(), 0, &st) != 0)
        return std::nullopt;
    // st.size means something only when its valid bit is set, and it must be bounded before it
    // sizes the buffer below.
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxParte)
        falha(caminho, QStringLiteral("a parte %1 é grande demais").arg(nome));
    zip_file_t* f = zip_fopen(z, n.constData(), 0);
    if (!f)
        falha(caminho, QStringLiteral("a parte %1 não abre").arg(nome));
    QByteArray dados(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t lido = zip_fread(f, dados.data(), st.size);
    // Closed before the length test, because falha throws and would leave the part open. A short
    // read is refused, so no uninitialised byte of the buffer gets out.
    zip_fclose(f);
    if (lido < 0 || zip_uint64_t(lido) != st.size)
        falha(caminho, QStringLiteral("a parte %1 está corrompida").arg(nome));
    return dados;
}

struct Documento {
    xmlDocPtr d = nullptr;
    ~Documento()
    {
        if (d)
            xmlFreeDoc(d);
    }
};

// No network, no entity expansion, no DTD loading: the file is outside input.
xmlDocPtr analisa(const QByteArray& dados, const QString& nome, const QString& caminho)
{
    // NOERROR and NOWARNING keep libxml2 from printing to the error stream, which carries the
    // reader's own message.
    xmlDocPtr d = xmlReadMemory(dados.constData(), int(dados.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!d)
        falha(caminho, QStringLiteral("a parte %1 não é um XML válido").arg(nome));
    return d;
}

// Compares the local name alone, so an element with a declared namespace prefix matches too.
bool eh(xmlNodePtr n, const char* nome)
{
    return n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(nome)) == 0;
}

QString atributo(xmlNodePtr n, const char* nome)
{
    // xmlGetProp returns a copy that must be freed with xmlFree. An absent attribute and an empty
    // one both come back as empty text.
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(nome));
    if (!v)
        return {};
    QString s = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

// An attribute in the relationships namespace ("r:id").
QString atributoRel(xmlNodePtr n, const char* nome)
{
    // Asks for some namespace, whatever its prefix; an "id" without a prefix is passed over.
    for (xmlAttrPtr a = n->properties; a; a = a->next)
        if (xmlStrcmp(a->name, reinterpret_cast<const xmlChar*>(nome)) == 0 && a->ns) {
            xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
            QString s = v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QString();
            xmlFree(v);
            return s;
        }
    return {};
}

QString conteudo(xmlNodePtr n)
{
    xmlChar* v = xmlNodeGetContent(n);
    QString s = v ? QString::fromUtf8(reinterpret_cast<const char*>(v)) : QString();
    xmlFree(v);
    return s;
}

// The text of a shared or inline string: its runs, without the phonetic hints.
QString textoRico(xmlNodePtr si)
{
    // Runs are joined in document order with nothing between them: "Para" and "fuso" give
    // "Parafuso". Phonetic elements match neither name and so drop out.
    QString s;
    for (xmlNodePtr c = si->children; c; c = c->next) {
        if (eh(c, "t"))
            s += conteudo(c);
        else if (eh(c, "r"))
            for (xmlNodePtr t = c->children; t; t = t->next)
                if (eh(t, "t"))
                    s += conteudo(t);
    }
    return s;
}

// "AB12" → column 27 (0-based) and row 11 (0-based); false on anything else.
bool referencia(const QString& ref, int& linha, int& coluna)
{
    int i = 0;
    qint64 c = 0;
    // Letters count in base 26 with A as 1: "AB" is 1 * 26 + 2 = 28, less one is 27. A fifth
    // letter stays in the number part and makes it invalid.
    while (i < ref.size() && ref[i] >= u'A' && ref[i] <= u'Z' && i < 4)
        c = c * 26 + (ref[i++].unicode() - u'A' + 1);
    bool ok = false;
    const int l = ref.mid(i).toInt(&ok);
    if (i == 0 || !ok || l < 1)
        return false;
    linha = l - 1;
    coluna = int(c - 1);
    return true;
}

QString pastaDe(const QString& parte)
{
    // Keeps the slash, so that resolve can simply append: "xl/workbook.xml" gives "xl/".
    const int barra = parte.lastIndexOf(u'/');
    return barra < 0 ? QString() : parte.left(barra + 1);
}

// A relationship target relative to the part's folder, or absolute from the archive's root.
QString resolve(const QString& pasta, const QString& alvo)
{
    // From "xl/", the target "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and
    // "../a.xml" gives "a.xml". A ".." above the root is dropped.
    QStringList partes = (alvo.startsWith(u'/') ? alvo.mid(1) : pasta + alvo).split(u'/');
    QStringList out;
    for (const QString& p : partes) {
        if (p == QLatin1String(".."))
        {
            if (!out.isEmpty())
                out.removeLast();
        } else if (p != QLatin1String(".") && !p.isEmpty())
            out << p;
    }
    return out.join(u'/');
}

// First means first in the workbook's own list, not in the archive: the sheet's relationship id is
// looked up in the workbook's relationships, whose target names the part.
QString primeiraPlanilha(zip_t* z, const QString& caminho)
{
    const QString livro = QStringLiteral("xl/workbook.xml");
    const auto dados = parte(z, livro, caminho);
    if (!dados)
        falha(caminho, QStringLiteral("não é uma planilha .xlsx"));
    Documento doc{analisa(*dados, livro, caminho)};
    QString rid;
    for (xmlNodePtr n = xmlDocGetRootElement(doc.d)->children; n && rid.isEmpty(); n = n->next)
        if (eh(n, "sheets"))
            for (xmlNodePtr s = n->children; s; s = s->next)
                if (eh(s, "sheet")) {
                    rid = atributoRel(s, "id");
                    break;
                }
    if (rid.isEmpty())
        falha(caminho, QStringLiteral("a pasta de trabalho não tem planilhas"));
    const QString rels = QStringLiteral("xl/_rels/workbook.xml.rels");
    const auto rdados = parte(z, rels, caminho);
    if (!rdados)
        falha(caminho, QStringLiteral("faltam as relações da pasta de trabalho"));
    Documento rdoc{analisa(*rdados, rels, caminho)};
    for (xmlNodePtr n = xmlDocGetRootElement(rdoc.d)->children; n; n = n->next)
        if (eh(n, "Relationship") && atributo(n, "Id") == rid)
            return resolve(pastaDe(livro), atributo(n, "Target"));
    falha(caminho, QStringLiteral("a primeira planilha não foi encontrada"));
}

QStringList textosCompartilhados(zip_t* z, const QString& caminho)
{
    const QString nome = QStringLiteral("xl/sharedStrings.xml");
    const auto dados = parte(z, nome, caminho);
    QStringList out;
    if (!dados)
        return out;
    // Cells refer to these texts by position, so an entry without text must still take its place
    // in the list.
    Documento doc{analisa(*dados, nome, caminho)};
    for (xmlNodePtr n = xmlDocGetRootElement(doc.d)->children; n; n = n->next)
        if (eh(n, "si"))
            out << textoRico(n);
    return out;
}

QString numeroXml(const QString& v, const QString& caminho, const QString& ref)
{
    bool ok = false;
    const double d = v.trimmed().toDouble(&ok);
    if (!ok)
        falha(caminho, QStringLiteral("a célula %1 tem um número inválido").arg(ref));
    return textoDoNumero(d);
}

} // namespace

QString textoDoNumero(double valor)
{
    // NaN and infinity give an empty text, which poe does not store.
    if (!std::isfinite(valor))
        return {};
    // Fifteen significant digits are what a sheet cell holds; more only shows the binary noise.
    QString s = QString::number(valor, 'f', std::max(0, 14 - int(std::floor(std::log10(std::max(std::fabs(valor), 1e-300))))));
    // Zeros are cut only behind a point, so "1500" keeps its own. For 12.5 the logarithm's floor
    // is 1, so 13 decimals are written, then trimmed to "12.5" and returned as "12,5".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s.replace(u'.', u',');
}

Grade leXlsx(const QString& caminho)
{
    int erro = 0;
    Zip z{zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY, &erro)};
    if (!z.z)
        falha(caminho, QStringLiteral("não é um arquivo .xlsx"));
    const QStringList compartilhados = textosCompartilhados(z.z, caminho);
    const QString nome = primeiraPlanilha(z.z, caminho);
    const auto dados = parte(z.z, nome, caminho);
    if (!dados)
        falha(caminho, QStringLiteral("falta a parte %1").arg(nome));
    Documento doc{analisa(*dados, nome, caminho)};
    Grade g;
    for (xmlNodePtr n = xmlDocGetRootElement(doc.d)->children; n; n = n->next) {
        if (!eh(n, "sheetData"))
            continue;
        // Row and cell references are optional in the XML; one without a reference follows the one
        // before it. After a row numbered 5 (index 4), an unnumbered row takes index 5.
        int proxLinha = 0;
        for (xmlNodePtr row = n->children; row; row = row->next) {
            if (!eh(row, "row"))
                continue;
            bool ok = false;
            const int r = atributo(row, "r").toInt(&ok);
            const int linha = ok && r >= 1 ? r - 1 : proxLinha;
            proxLinha = linha + 1;
            int proxColuna = 0;
            for (xmlNodePtr c = row->children; c; c = c->next) {
                if (!eh(c, "c"))
                    continue;
                const QString ref = atributo(c, "r");
                // A cell's own reference overrides both the enclosing row and the running column.
                int l = linha, col = proxColuna;
                if (!ref.isEmpty() && !referencia(ref, l, col))
                    falha(caminho, QStringLiteral("a referência de célula %1 é inválida").arg(ref));
                proxColuna = col + 1;
                const QString tipo = atributo(c, "t");
                QString v;
                bool temV = false;
                for (xmlNodePtr f = c->children; f; f = f->next) {
                    if (eh(f, "v")) {
                        v = conteudo(f);
                        temV = true;
                    } else if (eh(f, "is"))
                        v = textoRico(f);
                }
                QString texto;
                // The type decides what the value means: "s" is an index into the shared strings,
                // the next group carries its text directly, "b" is 0 or 1, and what remains is
                // read as a number. A cell with no value stays empty instead of failing as a
                // number.
                if (tipo == QLatin1String("s")) {
                    bool idxOk = false;
                    const int i = v.trimmed().toInt(&idxOk);
                    if (!idxOk || i < 0 || i >= compartilhados.size())
                        falha(caminho, QStringLiteral("a célula %1 aponta um texto que não existe").arg(ref));
                    texto = compartilhados[i];
                } else if (tipo == QLatin1String("inlineStr") || tipo == QLatin1String("str") || tipo == QLatin1String("e")
                         || tipo == QLatin1String("d"))
                    texto = v;
                else if (tipo == QLatin1String("b"))
                    texto = v.trimmed() == QLatin1String("1") ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
                else if (temV && !v.trimmed().isEmpty())
                    texto = numeroXml(v, caminho, ref);
                poe(g, l, col, texto, caminho);
            }
        }
    }
    return g;
}

// ---- .xls

Grade leXls(const QString& caminho)
{
    const void* h = nullptr;
    // A damaged file may come back as success without a handle.
    if (freexl_open(QFile::encodeName(caminho).constData(), &h) != FREEXL_OK || !h) {
        // The guard below does not exist yet, so a handle returned along with an error is closed
        // by hand before falha throws.
        if (h)
            freexl_close(h);
        falha(caminho, QStringLiteral("não é um arquivo .xls"));
    }
    const auto fecha = std::unique_ptr<const void, void (*)(const void*)>(h, [](const void* p) { freexl_close(p); });
    unsigned int planilhas = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &planilhas) != FREEXL_OK || planilhas == 0)
        falha(caminho, QStringLiteral("a pasta de trabalho não tem planilhas"));
    unsigned int linhas = 0;
    unsigned short colunas = 0;
    if (freexl_select_active_worksheet(h, 0) != FREEXL_OK || freexl_worksheet_dimensions(h, &linhas, &colunas) != FREEXL_OK)
        falha(caminho, QStringLiteral("a primeira planilha não abre"));
    // These are counts, hence ">" where poe has ">=". Refusing here avoids walking a huge declared
    // area cell by cell.
    if (linhas > unsigned(kMaxLinhas) || colunas > kMaxColunas)
        falha(caminho, QStringLiteral("a planilha passa de %1 linhas ou %2 colunas").arg(kMaxLinhas).arg(kMaxColunas));
    Grade g;
    for (unsigned int l = 0; l < linhas; ++l)
        for (unsigned short c = 0; c < colunas; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h, l, c, &v) != FREEXL_OK)
                falha(caminho, QStringLiteral("a célula da linha %1, coluna %2 não abre").arg(l + 1).arg(c + 1));
            QString texto;
            switch (v.type) {
            case FREEXL_CELL_INT:
                texto = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                texto = textoDoNumero(v.value.double_value);
                break;
            // FreeXL hands dates and times over as text, so they share the string branch. Empty
            // cells fall to default and add nothing.
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                texto = QString::fromUtf8(v.value.text_value);
                break;
            default:
                break;
            }
            poe(g, int(l), int(c), texto, caminho);
        }
    return g;
}

Grade leNestePrograma(const QString& caminho)
{
    const QString ext = QFileInfo(caminho).suffix().toLower();
    if (ext == QLatin1String("xlsx"))
        return leXlsx(caminho);
    if (ext == QLatin1String("xls"))
        return leXls(caminho);
    falha(caminho, QStringLiteral("só são lidas planilhas .xlsx e .xls"));
}

void escreveGrade(const Grade& g, QIODevice& saida)
{
    EscritaLinhas escrita(saida);
    // An empty row is written as a record without texts, which keeps the rows after it at their
    // positions.
    for (const QStringList& linha : g)
        escrita.registro(linha);
}

Grade lePlanilha(const QString& caminho, const LimitesLeitor& limites)
{
    const QString ext = QFileInfo(caminho).suffix().toLower();
    if (ext != QLatin1String("xlsx") && ext != QLatin1String("xls"))
        falha(caminho, QStringLiteral("só são lidas planilhas .xlsx e .xls"));
    // Must outlive the reading below: the reader fills it by name, and the file is removed when
    // this object goes.
    QTemporaryFile registros;
    if (!registros.open())
        falha(caminho, QStringLiteral("não foi possível criar um arquivo temporário"));
    Grade g;
    try {
        executaLeitor({QStringLiteral("planilha"), caminho}, {caminho}, registros.fileName(), caminho, limites);
        registros.seek(0);
        LeituraLinhas leitura(registros, QFileInfo(caminho).fileName());
        QStringList linha;
        while (leitura.proximo(linha)) {
            // The bounds are checked again because the records come from another process. The
            // ErroPlanilha thrown here passes the catch below, which takes ErroLeitura alone.
            if (g.size() >= kMaxLinhas || linha.size() > kMaxColunas)
                falha(caminho, QStringLiteral("a planilha passa de %1 linhas ou %2 colunas").arg(kMaxLinhas).arg(kMaxColunas));
            g.append(linha);
        }
    } catch (const ErroLeitura& e) {
        throw ErroPlanilha(e.mensagem());
    }
    return g;
}

} // namespace kiv::conf_tool::importa
