// Every shipped report layout: no text box of a band lies over another, so no printed figure runs
// into its neighbour ("Atraso m433,33édio").
#include <QDirIterator>
#include <QFile>
#include <QRectF>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

struct Caixa {
    QString nome;
    QString texto;
    QRectF area;
    bool fundo = false;   // drawn in its background's colour: a shading under the row, no text to read
};

// Boxes that share a place on purpose: a background drawn under the row, or two texts of which the
// report shows one at a time.
bool permitido(const QString& modelo, const Caixa& a, const Caixa& b)
{
    if (a.fundo || b.fundo)
        return true;
    const auto par = [&](const char* x, const char* y) {
        return (a.nome == QLatin1String(x) && b.nome == QLatin1String(y)) || (a.nome == QLatin1String(y) && b.nome == QLatin1String(x));
    };
    return (modelo.endsWith(u"frxrprtABC_Produtos_Clientes.fr3") && (par("memo24", "memo8") || par("memo24", "memo17")))
           || (modelo.endsWith(u"os_analitico.fr3") && par("memRodConsumoItens", "memRodConsumoPedido"));
}

// "modelo band: a | b" for each pair of boxes of one band that overlap by more than 0.6 mm each way.
QStringList sobrepostas(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {arquivo + QStringLiteral(": não abre")};
    QXmlStreamReader x(&f);
    QList<QList<Caixa>> pilha {{}};
    QStringList bandas {QStringLiteral("report")};
    QStringList erros;
    const auto confere = [&](const QList<Caixa>& caixas, const QString& banda) {
        for (int i = 0; i < caixas.size(); ++i)
            for (int j = i + 1; j < caixas.size(); ++j) {
                const QRectF r = caixas[i].area.intersected(caixas[j].area);
                if (r.width() > 0.6 && r.height() > 0.6 && !permitido(arquivo, caixas[i], caixas[j]))
                    erros << QStringLiteral("%1 %2: %3 | %4").arg(arquivo.section(u'/', -2), banda, caixas[i].texto.left(40),
                                                                  caixas[j].texto.left(40));
            }
    };
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"text") {
            const auto a = x.attributes();
            Caixa c {a.value(QLatin1String("name")).toString(), {},
                     QRectF(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble(), a.value(QLatin1String("w")).toDouble(), a.value(QLatin1String("h")).toDouble())};
            c.fundo = !a.value(QLatin1String("color")).isEmpty() && a.value(QLatin1String("color")) == a.value(QLatin1String("background"));
            c.texto = x.readElementText(QXmlStreamReader::IncludeChildElements);
            pilha.last() << c;
        } else if (x.isStartElement()) {
            pilha << QList<Caixa> {};
            bandas << x.attributes().value(QLatin1String("name")).toString() + QLatin1Char('/') + x.name().toString();
        } else if (x.isEndElement() && pilha.size() > 1) {
            confere(pilha.takeLast(), bandas.takeLast());
        }
    }
    if (x.hasError())
        erros << arquivo + QStringLiteral(": ") + x.errorString();
    return erros;
}

TEST(ModelosDeRelatorio, NenhumaCaixaDeTextoSobreOutra)
{
    const QString raiz = qEnvironmentVariable("KIV_SOURCE_DIR");
    ASSERT_FALSE(raiz.isEmpty());
    QStringList erros;
    int modelos = 0;
    QDirIterator it(raiz, {QStringLiteral("*.fr3")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        // only the project's own layouts, not copies in build folders
        if (arquivo.mid(raiz.size()).contains(QRegularExpression(QStringLiteral("^/(build|\\.)"))))
            continue;
        ++modelos;
        erros << sobrepostas(arquivo);
    }
    EXPECT_GT(modelos, 50);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

} // namespace
