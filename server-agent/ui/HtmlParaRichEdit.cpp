#include "server-agent/ui/HtmlParaRichEdit.h"

#include <QColor>
#include <QHash>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <vector>

namespace kiv::server_agent::ui {

namespace {

// The style for the next piece of text. A size of 0 or less and an invalid colour mean that the
// base format's value stays.
struct Fonte {
    bool negrito = false, italico = false, sublinhado = false;
    qreal tamanho = 0;
    QColor cor;
};

// Names are lowercased and one pair of quotes is stripped, so SIZE="3" color=#FF0000 gives size 3
// and color #FF0000. A repeated name keeps its last value.
QHash<QString, QString> atributos(const QString& texto)
{
    QHash<QString, QString> r;
    static const QRegularExpression item(QStringLiteral("([A-Za-z_-]+)\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"));
    for (auto it = item.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        QString v = m.captured(2);
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\''))
            v = v.mid(1, v.size() - 2);
        r.insert(m.captured(1).toLower(), v);
    }
    return r;
}

// Replaces entities in a single pass, so "&amp;lt;" becomes "&lt;" and is not decoded twice. Named
// ones ignore case.
QString decodifica(const QString& s)
{
    static const QHash<QString, QString> nomes{{QStringLiteral("lt"), QStringLiteral("<")},   {QStringLiteral("gt"), QStringLiteral(">")},
                                               {QStringLiteral("amp"), QStringLiteral("&")},  {QStringLiteral("quot"), QStringLiteral("\"")},
                                               {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QString(QChar(0xA0))}};
    static const QRegularExpression entidade(QStringLiteral("&(#x[0-9A-Fa-f]+|#[0-9]+|[A-Za-z]+);"));
    QString out;
    qsizetype ultimo = 0;
    for (auto it = entidade.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        const QString n = m.captured(1);
        QString troca;
        bool ok = false;
        if (n.startsWith(u"#x") || n.startsWith(u"#X")) {
            const uint c = n.mid(2).toUInt(&ok, 16);
            // Zero, values past the Unicode range and numbers too big to parse leave troca empty,
            // so the entity stays as written.
            if (ok && c > 0 && c <= 0x10FFFF)
                troca = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        } else if (n.startsWith(u'#')) {
            const uint c = n.mid(1).toUInt(&ok, 10);
            if (ok && c > 0 && c <= 0x10FFFF)
                troca = QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        } else {
            troca = nomes.value(n.toLower());
        }
        // ultimo is not moved here, so the unknown entity is copied along with the next stretch of
        // text.
        if (troca.isEmpty())
            continue;
        out += s.mid(ultimo, m.capturedStart() - ultimo) + troca;
        ultimo = m.capturedEnd();
    }
    return out + s.mid(ultimo);
}

} // namespace

// Maps an HTML size to points: "3" gives 12, while 7 and any other number outside 1 to 6 gives 30.
// ok must not be null, and it alone tells a bad number from a good one.
int tamanhoFonte(const QString& size, bool* ok)
{
    const int n = size.trimmed().toInt(ok);
    if (!*ok)
        return 0;
    static const int tabela[] = {6, 9, 12, 15, 18, 22};
    return n >= 1 && n <= 6 ? tabela[n - 1] : 30;
}

void html_para_richedit(const QString& html, QTextEdit& editor)
{
    editor.setUpdatesEnabled(false);
    editor.clear();
    QTextCursor cursor(editor.document());
    const QTextCharFormat base = cursor.charFormat();
    Fonte atual;
    // Qt gives -1 for a font set in pixels; escreve then sets no point size.
    atual.tamanho = editor.font().pointSizeF();
    std::vector<Fonte> pilha;
    bool emLista = false;
    QTextList* lista = nullptr;
    QString texto;

    // Writes the buffer in the current style, so it has to run before atual changes.
    const auto escreve = [&] {
        if (texto.isEmpty())
            return;
        QTextCharFormat f = base;
        f.setFontWeight(atual.negrito ? QFont::Bold : QFont::Normal);
        f.setFontItalic(atual.italico);
        f.setFontUnderline(atual.sublinhado);
        if (atual.tamanho > 0)
            f.setFontPointSize(atual.tamanho);
        if (atual.cor.isValid())
            f.setForeground(atual.cor);
        cursor.insertText(decodifica(texto), f);
        texto.clear();
    };
    const auto novaLinha = [&] {
        escreve();
        cursor.insertBlock();
        if (!emLista) {
            // A new block inherits the list of the one before it. Outside a list it is taken out,
            // and the indent that removal leaves on it is reset.
            if (QTextList* l = cursor.currentList()) {
                l->remove(cursor.block());
                QTextBlockFormat sem = cursor.blockFormat();
                sem.setIndent(0);
                cursor.setBlockFormat(sem);
            }
        } else {
            // The first item creates the list and later ones join it. UL resets lista, so two
            // lists do not merge.
            if (!lista)
                lista = cursor.createList(QTextListFormat::ListDisc);
            else
                lista->add(cursor.block());
        }
    };

    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html[i];
        if (c != u'<') {
            if (c != u'\r' && c != u'\n')
                texto += c;
            continue;
        }
        // The tag up to ">" (a second "<" ends it at once).
        qsizetype j = i + 1;
        while (j < html.size() && html[j] != u'>' && html[j] != u'<')
            ++j;
        const QString corpo = html.mid(i + 1, j - i - 1).trimmed();
        // Stops one short of a second "<" so that the loop's increment lands on it: "<B<I>" is
        // read as B, then I.
        i = (j < html.size() && html[j] == u'<') ? j - 1 : j;
        const qsizetype espaco = corpo.indexOf(QRegularExpression(QStringLiteral("\\s")));
        const QString nome = (espaco < 0 ? corpo : corpo.left(espaco)).toUpper();
        const QString resto = espaco < 0 ? QString() : corpo.mid(espaco);
        escreve();
        static const QRegularExpression cabecalho(QStringLiteral("^H([1-7])$"));
        if (nome == u"FONT") {
            pilha.push_back(atual);
            const auto a = atributos(resto);
            bool ok = false;
            if (const int t = tamanhoFonte(a.value(QStringLiteral("size")), &ok); ok)
                atual.tamanho = t; // a size that is no number is passed over
            const QString cor = a.value(QStringLiteral("color"));
            // Only "#" colours count; a name such as "red" leaves the current colour.
            if (QColor(cor).isValid() && cor.startsWith(u'#'))
                atual.cor = QColor(cor);
        } else if (nome == u"/FONT" || (nome.startsWith(u"/H") && cabecalho.match(nome.mid(1)).hasMatch())) {
            // FONT and headings share the stack, and the whole style comes back, bold included. A
            // closing tag with nothing saved is ignored.
            if (!pilha.empty()) {
                atual = pilha.back();
                pilha.pop_back();
            }
        } else if (const auto m = cabecalho.match(nome); m.hasMatch()) {
            // H1 is the largest, as HTML has it.
            static const int tamanhos[] = {27, 22, 18, 15, 12, 9, 6};
            pilha.push_back(atual);
            atual.tamanho = tamanhos[m.captured(1).toInt() - 1];
        } else if (nome == u"B") {
            atual.negrito = true;
        } else if (nome == u"/B") {
            atual.negrito = false;
        } else if (nome == u"I") {
            atual.italico = true;
        } else if (nome == u"/I") {
            atual.italico = false;
        } else if (nome == u"U") {
            atual.sublinhado = true;
        } else if (nome == u"/U") {
            atual.sublinhado = false;
        } else if (nome == u"UL") {
            emLista = true;
            lista = nullptr;
        } else if (nome == u"/UL") {
            emLista = false;
            lista = nullptr;
            // emLista is already false, so the first call leaves the list and the second adds an
            // empty line.
            novaLinha();
            novaLinha();
        } else if (nome == u"BR" || nome == u"LI") {
            novaLinha();
        }
    }
    // Text after the last tag has no tag to trigger its writing.
    escreve();
    editor.setUpdatesEnabled(true);
}

} // namespace kiv::server_agent::ui
