/*
 * Turns the settings of a printed form into what its output needs: a target, a PDF folder and
 * name, and number patterns. The program plugs its preview and printer into SaidaImpressao as
 * callbacks, and a form goes to one of them or the caller gets a message back. PDF folder and file
 * name are stored apart, yet the setter of either may change both, so the order of the calls
 * decides which value stays. The number methods take a place count or a mask from TCasasDecimais,
 * and FormatarComMascara turns it into the pattern that Decimal formats with.
 */
#include "fiscal/base/TZUDaDFeReport.h"

#include "platform/report/ReportDocument.h"

#include <QCoreApplication>
#include <algorithm>
#include <QDir>
#include <QFileInfo>

namespace kiv::fiscal {

QString SaidaImpressao::mostra(platform::report::ReportDocument& doc, bool previa, const OpcoesImpressao& o) const
{
    if (previa) {
        // Calling an unset std::function throws, so a missing output is answered with a message
        // instead.
        if (!previsualizar)
            return QStringLiteral("Visualização de impressão não disponível.");
        previsualizar(doc, doc.title());
        return {};
    }
    if (!imprimir)
        return QStringLiteral("Impressão não disponível.");
    imprimir(doc, o);
    return {};
}

OpcoesImpressao opcoesImpressao(const QString& impressora, int copias, bool mostraSetup, const QString& documento)
{
    OpcoesImpressao o;
    o.impressora = impressora.trimmed();
    // setNumCopias lets 0 through; it becomes one copy here.
    o.copias = std::max(1, copias);
    o.mostraDialogo = mostraSetup;
    o.documento = documento;
    return o;
}

using platform::Decimal;

namespace {

bool temSeparador(const QString& s)
{
    return s.contains(QLatin1Char('/')) || s.contains(QLatin1Char('\\'));
}

QString comBarraFinal(const QString& s)
{
    if (s.isEmpty() || s.endsWith(QLatin1Char('/')) || s.endsWith(QLatin1Char('\\')))
        return s;
    return s + QDir::separator();
}

// Folder and file parts, with either separator.
void separar(const QString& caminho, QString& pasta, QString& arquivo)
{
    // Without a separator lastIndexOf gives -1, so the folder is empty and mid(0) takes the whole
    // text as the file.
    const qsizetype at = qMax(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\')));
    pasta = at >= 0 ? caminho.left(at + 1) : QString();
    arquivo = caminho.mid(at + 1);
}

} // namespace

TZUDaDFeReport::TZUDaDFeReport()
    : Sistema(QStringLiteral("Kiv - Sistema de Gestão")),
      m_expande(std::make_unique<TExpandeLogoMarcaConfig>()),
      m_casas(std::make_unique<TCasasDecimais>())
{
}

void TZUDaDFeReport::setNumCopias(int n)
{
    if (n >= 0)
        m_numCopias = n;
}

void TZUDaDFeReport::setNomeDocumento(const QString& nomeIn)
{
    if (nomeIn == m_nomeDocumento)
        return;
    QString nome = nomeIn.trimmed();
    if (temSeparador(nome)) {
        QString pasta, arquivo;
        separar(nome, pasta, arquivo);
        m_pathPDF = comBarraFinal(pasta);
        nome = arquivo;
    }
    // A name that already has a suffix keeps it: "nota" becomes "nota.pdf", "nota.xml" stays.
    if (!nome.isEmpty() && QFileInfo(nome).suffix().isEmpty())
        nome += QStringLiteral(".pdf");
    m_nomeDocumento = nome;
}

void TZUDaDFeReport::setPathPDF(const QString& pathIn)
{
    if (pathIn == m_pathPDF)
        return;
    QString path = pathIn.trimmed();
    QString pasta, arquivo;
    separar(path, pasta, arquivo);
    // A last piece with a suffix counts as the file name: "pdf/nota.pdf" sets the name "nota.pdf"
    // and the folder "pdf/".
    if (!QFileInfo(arquivo).suffix().isEmpty()) {
        m_nomeDocumento = arquivo;
        path = pasta;
    }
    m_pathPDF = comBarraFinal(path);
}

QString TZUDaDFeReport::PathPDF()
{
    QString pasta = m_pathPDF.trimmed();
    // The default folder is worked out at each read and not stored, so m_pathPDF stays empty.
    if (pasta.isEmpty())
        pasta = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pdf")) + QDir::separator();
    // An override of AjustarPathPDF may drop the final separator, so it is put back afterwards.
    if (UsaSeparadorPathPDF)
        pasta = comBarraFinal(AjustarPathPDF(pasta));
    return pasta;
}

QString TZUDaDFeReport::MascaraDeCasas(int casas)
{
    // Three places give ",0.000"; zero or fewer give "0", which has no comma and so asks for no
    // grouping.
    return casas <= 0 ? QStringLiteral("0") : QStringLiteral(",0.") + QString(casas, QLatin1Char('0'));
}

QString TZUDaDFeReport::FormatarComMascara(const Decimal& valor, const QString& mascaraIn)
{
    const QString mascara = mascaraIn.isEmpty() ? QStringLiteral(",0.00") : mascaraIn;
    const qsizetype ponto = mascara.indexOf(QLatin1Char('.'));
    const QString decimais = ponto >= 0 ? mascara.mid(ponto + 1) : QString();
    QString fixas, opcionais;
    // Zeros are gathered ahead of the "#" marks whatever their order, so ",0.0#0" ends as
    // "#,##0.00#".
    for (const QChar c : decimais) {
        if (c == QLatin1Char('0'))
            fixas += c;
        else if (c == QLatin1Char('#'))
            opcionais += c;
    }
    QString padrao = mascara.contains(QLatin1Char(',')) ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (!fixas.isEmpty() || !opcionais.isEmpty())
        padrao += QLatin1Char('.') + fixas + opcionais;
    return valor.format(padrao);
}

QString TZUDaDFeReport::FormatarQuantidade(const Decimal& dValor, bool dForcarDecimais)
{
    // A whole quantity bypasses mask and grouping: 1500 goes out as 1500 unless dForcarDecimais is
    // set.
    if (!dForcarDecimais && dValor == dValor.truncate(0))
        return dValor.truncate(0).toFixed(0);
    if (m_casas->Formato == TDetFormato::tdetMascara)
        return FormatarComMascara(dValor, m_casas->MaskqCom);
    return FormatarComMascara(dValor, MascaraDeCasas(m_casas->qCom()));
}

QString TZUDaDFeReport::FormatarValorUnitario(const Decimal& dValor)
{
    if (m_casas->Formato == TDetFormato::tdetMascara)
        return FormatarComMascara(dValor, m_casas->MaskvUnCom);
    return FormatarComMascara(dValor, MascaraDeCasas(m_casas->vUnCom()));
}

QString TZUDaDFeReport::FormatarAliquota(const Decimal& dValor)
{
    if (m_casas->Formato == TDetFormato::tdetMascara)
        return FormatarComMascara(dValor, m_casas->MaskAliquota);
    return FormatarComMascara(dValor, MascaraDeCasas(m_casas->Aliquota()));
}

} // namespace kiv::fiscal
