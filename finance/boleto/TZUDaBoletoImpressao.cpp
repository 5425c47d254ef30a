// The component's printing: the printer link, print and export through it, and the standard
// instruction lines printed on every boleto.

#include "EZUDaBoleto.h"
#include "TZUDaBoleto.h"
#include "TZUDaBoletoFCClass.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace kiv::finance::boleto {

namespace {

QString dinheiro(const Currency& v) { return v.format(u"R$ #,##0.00"); }
QString data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString curto(const Currency& v) { return v.normalized().toString(QLatin1Char(',')); }

// Resolves the linked printer for the print, export and mail methods. It throws when none is
// linked, so the reference it returns can be used without another null test.
TZUDaBoletoFCClass& impressora(const TZUDaBoleto& b)
{
    if (!b.ZUDaBoletoFC())
        throw EZUDaBoleto(QStringLiteral("Nenhum componente \"ZUDaBoletoFC\" associado"));
    return *b.ZUDaBoletoFC();
}

// The gate the four Imprimir overloads share. The printer link is tested first, then the bank
// number, where 0 means no bank has been chosen, and last the mandatory data. Any of these throws
// before the printer is touched.
TZUDaBoletoFCClass& paraImprimir(const TZUDaBoleto& b)
{
    TZUDaBoletoFCClass& p = impressora(b);
    if (b.Banco().Numero() == 0)
        throw EZUDaBoleto(QStringLiteral("Banco não definido, impossivel listar boleto"));
    b.ChecarDadosObrigatorios();
    return p;
}

// Lends the printer a title index for the length of one call. The earlier value is put back rather
// than a fixed one, so nested use leaves the outer call's index intact. With -1 before and 2
// given, f sees 2 and the printer holds -1 again afterwards.
template <typename F>
void comIndice(TZUDaBoletoFCClass& p, int indice, F&& f)
{
    const int anterior = p.IndiceImprimirIndividual;
    p.IndiceImprimirIndividual = indice;
    try {
        f();
    } catch (...) {
        // A failed print must not leave the index behind, or the next print without an index would
        // still be limited by it.
        p.IndiceImprimirIndividual = anterior;
        throw;
    }
    p.IndiceImprimirIndividual = anterior;
}

// Builds the sentence for one discount. Types that depend on a limit date give an empty text when
// the date is not valid, and a cancelled discount gives an empty text as well.
QString textoDesconto(TZUDaTipoDesconto tipo, const QDate& quando, const Currency& valor, const Currency& documento)
{
    using T = TZUDaTipoDesconto;
    const bool percentual = tipo == T::tdPercentualAteDataInformada || tipo == T::tdPercentualSobreValorNominalDiaCorrido
        || tipo == T::tdPercentualSobreValorNominalDiaUtil;
    // Percentages are turned into money on the document value before printing: 5 percent of a
    // document of 200,00 is 5 / 100 * 200 = 10,00. Fixed amounts pass through as they are.
    const Currency quantia = percentual ? arredondarABNT(valor / Currency(100) * documento) : valor;
    const QString ate = QStringLiteral("Conceder desconto de %1 para pagamento até %2").arg(dinheiro(quantia), data(quando));
    const QString corrido = QStringLiteral("Conceder desconto de %1 por dia de antecipaçao corrido.").arg(dinheiro(quantia));
    switch (tipo) {
    // This type can still produce a sentence. A valid date gives the "até" form; without a date,
    // an amount above zero gives the per-day form.
    case T::tdNaoConcederDesconto:
        if (quando.isValid())
            return ate;
        return quantia > Currency(0) ? corrido : QString();
    case T::tdValorFixoAteDataInformada:
    case T::tdPercentualAteDataInformada: return quando.isValid() ? ate : QString();
    case T::tdValorAntecipacaoDiaCorrido:
    case T::tdPercentualSobreValorNominalDiaCorrido: return corrido;
    case T::tdValorAntecipacaoDiaUtil:
    case T::tdPercentualSobreValorNominalDiaUtil:
        return QStringLiteral("Conceder desconto de %1 por dia de antecipaçao útil.").arg(dinheiro(quantia));
    case T::tdCancelamentoDesconto: return {};
    }
    // Reached when tipo holds a value outside the enumeration, so that every path returns a text.
    return {};
}

// Addresses split at ";" when there is one, else at ","; a quoted part may hold either.
QStringList destinatarios(const QString& texto)
{
    // The separator is settled once for the whole text. In "um;dois,tres" the semicolon wins and
    // the parts are "um" and "dois,tres".
    const QChar separador = texto.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
    QStringList partes;
    QString atual;
    bool aspas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // The quote flips the state and is still appended below, so quoted display names keep
        // their quotes.
        if (c == QLatin1Char('"'))
            aspas = !aspas;
        if (c == separador && !aspas) {
            partes << atual;
            atual.clear();
            // Blanks and control characters after a separator are dropped, which lets a list be
            // written with "; " or broken over lines. Blanks before a separator stay in the part.
            while (i + 1 < texto.size() && (texto.at(i + 1).isSpace() || texto.at(i + 1).category() == QChar::Other_Control))
                ++i;
            continue;
        }
        atual += c;
    }
    // The last part has no separator after it, so it is added here. Doubled or trailing separators
    // leave empty parts, which the next step removes; an empty text therefore gives an empty list.
    partes << atual;
    partes.removeAll(QString());
    return partes;
}

} // namespace

// Composes and sends one message: recipients, subject, body, then the boleto as the first
// attachment, followed by the extra files. The titles it covers are decided by the printer's
// IndiceImprimirIndividual, which TZUDaTitulo::EnviarEmail sets before calling here.
void TZUDaBoleto::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList& sMensagem, bool EnviaPDF,
                              const QStringList& sCC, const QStringList& Anexos, const QStringList& AReplyTo,
                              const QStringList& sBCC)
{
    if (!MAIL)
        throw EZUDaBoleto(QStringLiteral("Componente ZUDaMail não associado"));
    // Resolved before the mail component is cleared, so a missing printer leaves an earlier
    // message untouched.
    TZUDaBoletoFCClass& p = impressora(*this);
    MAIL->Clear();
    for (const QString& d : destinatarios(sPara))
        MAIL->AddAddress(d);
    MAIL->setSubject(sAssunto);
    if (!sMensagem.isEmpty()) {
        const QString html = sMensagem.join(QStringLiteral("\r\n"));
        QString texto = html;
        // The plain body is the HTML with everything from "<" to the next ">" cut out:
        // "<b>Aviso</b>" becomes "Aviso". Literal text written between those two signs is lost the
        // same way.
        texto.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        MAIL->setBody(html, texto);
    }
    MAIL->ClearAttachments();
    QString arquivo;
    if (EnviaPDF) {
        // With a single title the printer names that title's own file and returns it.
        arquivo = GerarPDF();
    } else {
        // GerarHTML returns nothing, so the name of the file it produced has to be asked of the
        // printer afterwards.
        GerarHTML();
        arquivo = p.NomeArquivo();
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EZUDaBoleto(QStringLiteral("Não foi possível ler \"%1\"").arg(arquivo));
    // The content is read into memory and attached under the bare file name, so the local folder
    // does not show in the message.
    MAIL->AddAttachment(f.readAll(), QFileInfo(arquivo).fileName());
    for (const QString& a : sCC)
        MAIL->AddCC(a);
    for (const QString& a : Anexos)
        MAIL->AddAttachmentFile(a);
    for (const QString& a : sBCC)
        MAIL->AddBCC(a);
    for (const QString& a : AReplyTo)
        MAIL->AddReplyTo(a);
    MAIL->Send();
}

// Finds this title's position by address, not by content, so two titles with equal data remain
// distinct. A missing component, a missing printer or an empty list throws; a title absent from a
// filled list gives -1.
int TZUDaTitulo::indiceParaImprimir() const
{
    if (!m_boleto || !m_boleto->ZUDaBoletoFC())
        throw EZUDaBoleto(QStringLiteral("Nenhum componente \"ZUDaBoletoFC\" associado"));
    const TListadeBoletos& lista = m_boleto->ListadeBoletos();
    if (lista.Count() == 0)
        throw EZUDaBoleto(QStringLiteral("Nenhum Título encontrado na Lista de Boletos"));
    for (int i = 0; i < lista.Count(); ++i)
        if (&lista.Objects(i) == this)
            return i;
    return -1;
}

void TZUDaTitulo::Imprimir()
{
    const int indice = indiceParaImprimir();
    m_boleto->Imprimir(indice);
}

void TZUDaTitulo::Imprimir(QIODevice& AStream)
{
    const int indice = indiceParaImprimir();
    m_boleto->Imprimir(indice, AStream);
}

QString TZUDaTitulo::GerarPDF()
{
    const int indice = indiceParaImprimir();
    return m_boleto->GerarPDF(indice);
}

void TZUDaTitulo::GerarPDF(QIODevice& AStream)
{
    const int indice = indiceParaImprimir();
    m_boleto->GerarPDF(indice, AStream);
}

// The component's EnviarEmail takes no index, so the title is selected through the printer's field
// for the length of the call. Both ways out set it to -1, whatever it held before.
void TZUDaTitulo::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList& sMensagem, bool EnviaPDF,
                              const QStringList& sCC, const QStringList& Anexos, const QStringList& AReplyTo,
                              const QStringList& sBCC)
{
    const int indice = indiceParaImprimir();
    if (!m_boleto->MAIL)
        throw EZUDaBoleto(QStringLiteral("Nenhum componente \"ZUDaMail\" associado"));
    // No null test is needed here: indiceParaImprimir has already thrown if the component or its
    // printer is missing.
    TZUDaBoletoFCClass& p = *m_boleto->ZUDaBoletoFC();
    p.IndiceImprimirIndividual = indice;
    try {
        m_boleto->EnviarEmail(sPara, sAssunto, sMensagem, EnviaPDF, sCC, Anexos, AReplyTo, sBCC);
    } catch (...) {
        p.IndiceImprimirIndividual = -1;
        throw;
    }
    p.IndiceImprimirIndividual = -1;
}

// The printer keeps a pointer back to its component. It is cleared here, but only if it still
// points to this one, or it would dangle after destruction.
TZUDaBoleto::~TZUDaBoleto()
{
    if (m_impressora && m_impressora->ZUDaBoleto() == this)
        m_impressora->setZUDaBoleto(nullptr);
}

// Keeps both ends of the link in step: the old printer lets go of this component and the new one
// takes it.
void TZUDaBoleto::setZUDaBoletoFC(TZUDaBoletoFCClass* nova)
{
    if (nova == m_impressora)
        return;
    TZUDaBoletoFCClass* anterior = m_impressora;
    // Assigned before either printer is called. If the new printer's setter calls back here with
    // itself, the equality test above ends the exchange.
    m_impressora = nova;
    if (anterior && anterior->ZUDaBoleto() == this)
        anterior->setZUDaBoleto(nullptr);
    if (m_impressora && m_impressora->ZUDaBoleto() != this)
        m_impressora->setZUDaBoleto(this);
}

void TZUDaBoleto::Imprimir() { paraImprimir(*this).Imprimir(); }

void TZUDaBoleto::Imprimir(int AIndice)
{
    // The checks run before the index is changed, so a refused print leaves the printer's
    // selection as it was.
    TZUDaBoletoFCClass& p = paraImprimir(*this);
    comIndice(p, AIndice, [&] { p.Imprimir(); });
}

void TZUDaBoleto::Imprimir(QIODevice& AStream) { paraImprimir(*this).Imprimir(&AStream); }

void TZUDaBoleto::Imprimir(int AIndice, QIODevice& AStream)
{
    TZUDaBoletoFCClass& p = paraImprimir(*this);
    comIndice(p, AIndice, [&] { p.Imprimir(&AStream); });
}

QString TZUDaBoleto::GerarPDF()
{
    TZUDaBoletoFCClass& p = impressora(*this);
    ChecarDadosObrigatorios();
    return p.GerarPDF();
}

// The index goes to the printer's own overload as an argument; comIndice is not involved in the
// exports.
QString TZUDaBoleto::GerarPDF(int AIndex)
{
    TZUDaBoletoFCClass& p = impressora(*this);
    ChecarDadosObrigatorios();
    return p.GerarPDF(AIndex);
}

void TZUDaBoleto::GerarPDF(QIODevice& AStream)
{
    TZUDaBoletoFCClass& p = impressora(*this);
    ChecarDadosObrigatorios();
    p.GerarPDF(AStream);
}

void TZUDaBoleto::GerarPDF(int AIndex, QIODevice& AStream)
{
    TZUDaBoletoFCClass& p = impressora(*this);
    ChecarDadosObrigatorios();
    p.GerarPDF(AIndex, AStream);
}

void TZUDaBoleto::GerarHTML()
{
    TZUDaBoletoFCClass& p = impressora(*this);
    ChecarDadosObrigatorios();
    p.GerarHTML();
}

void TZUDaBoleto::GerarJPG()
{
    TZUDaBoletoFCClass& p = impressora(*this);
    ChecarDadosObrigatorios();
    p.GerarJPG();
}

// Appends the instruction lines in a fixed order: protest, negative listing, rebate, up to three
// discounts, interest, fine and payment limit. The method is const for the component, but it may
// change the title's interest code on the way.
void TZUDaBoleto::AdicionarMensagensPadroes(TZUDaTitulo& t, QStringList& linhas) const
{
    if (!ImprimirMensagemPadrao)
        return;
    const QDate venc = t.Vencimento();
    // Calendar days between a date and the due date, without sign: due on 10/03 and protest on
    // 15/03 gives 5.
    const auto dias = [&venc](const QDate& d) { return QString::number(std::abs(d.daysTo(venc))); };
    // In working days the title's own day count is printed, raised to at least 1. In calendar days
    // the count comes from the protest date instead.
    if (t.DataProtesto().isValid()) {
        linhas << (t.TipoDiasProtesto() == TZUDaTipoDiasIntrucao::diUteis
                       ? QStringLiteral("Protestar no %1º dia útil após o vencimento").arg(std::max(t.DiasDeProtesto(), 1))
                       : QStringLiteral("Protestar em %1 dias corridos após o vencimento").arg(dias(t.DataProtesto())));
    }
    if (t.DataNegativacao().isValid()) {
        linhas << (t.TipoDiasNegativacao() == TZUDaTipoDiasIntrucao::diUteis
                       ? QStringLiteral("Negativar no %1º dia útil após o vencimento").arg(std::max(t.DiasDeNegativacao(), 1))
                       : QStringLiteral("Negativar em %1 dias corridos após o vencimento").arg(dias(t.DataNegativacao())));
    }
    if (t.ValorAbatimento != Currency(0)) {
        QString l = QStringLiteral("Conceder abatimento de ") + dinheiro(t.ValorAbatimento);
        if (t.DataAbatimento.isValid())
            l += QStringLiteral(" para pagamento ate ") + data(t.DataAbatimento);
        linhas << l;
    }
    if (t.ValorDesconto != Currency(0))
        linhas << textoDesconto(t.TipoDesconto, t.DataDesconto, t.ValorDesconto, t.ValorDocumento());
    if (t.ValorDesconto2 != Currency(0))
        linhas << textoDesconto(t.TipoDesconto2, t.DataDesconto2, t.ValorDesconto2, t.ValorDocumento());
    if (t.ValorDesconto3 != Currency(0))
        linhas << textoDesconto(t.TipoDesconto3, t.DataDesconto3, t.ValorDesconto3, t.ValorDocumento());
    if (t.ValorMoraJuros != 0) {
        // A title still marked exempt but with a positive interest value takes its kind from the
        // older text code: "2" or "B" is a monthly rate and "1" an amount per day. The result is
        // stored in the title and so outlasts this call.
        if (!t.CodigoMora.isEmpty() && t.CodigoMoraJuros == TZUDaCodigoJuros::cjIsento && t.ValorMoraJuros > 0) {
            if (t.CodigoMora == QLatin1String("2") || t.CodigoMora == QLatin1String("B"))
                t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
            else if (t.CodigoMora == QLatin1String("1"))
                t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
        }
        QString taxa;
        switch (t.CodigoMoraJuros) {
        case TZUDaCodigoJuros::cjValorDia: taxa = dinheiro(t.ValorMoraJuros) + QStringLiteral(" por dia"); break;
        case TZUDaCodigoJuros::cjTaxaMensal: taxa = curto(t.ValorMoraJuros) + QStringLiteral("% ao mês"); break;
        case TZUDaCodigoJuros::cjValorMensal: taxa = dinheiro(t.ValorMoraJuros) + QStringLiteral(" por mês"); break;
        case TZUDaCodigoJuros::cjTaxaDiaria: taxa = curto(t.ValorMoraJuros) + QStringLiteral("% ao dia"); break;
        case TZUDaCodigoJuros::cjIsento: break;
        }
        QString inicio;
        if (t.DataMoraJuros.isValid())
            inicio = t.DataMoraJuros == venc ? QStringLiteral("após o vencimento") : QStringLiteral("a partir de ") + data(t.DataMoraJuros);
        linhas << QStringLiteral("Cobrar juros de %1 de atraso para pagamento %2.").arg(taxa, inicio);
    }
    if (t.PercentualMulta != 0) {
        // A fine date on or before the due date is not printed; the sentence then says "após o
        // vencimento".
        const QString inicio = t.DataMulta.isValid() && t.DataMulta > venc ? QStringLiteral("a partir de ") + data(t.DataMulta)
                                                                           : QStringLiteral("após o vencimento");
        const QString valor = t.PercentualMulta.format(u"#,##0.00");
        // PercentualMulta holds either money or a percentage, and MultaValorFixo decides which.
        // The three-argument arg fills its places in one pass, so the "%" passed as a value is not
        // taken for a placeholder.
        linhas << (t.MultaValorFixo ? QStringLiteral("Cobrar multa de R$ %1 para pagamento %2.").arg(valor, inicio)
                                    : QStringLiteral("Cobrar multa de %1%2  para pagamento %3.").arg(valor, QStringLiteral("%"), inicio));
    }
    if (t.DataLimitePagto.isValid()) {
        // Due on 10/03 with a limit of 20/03 prints 10 days. A limit on the due date or earlier
        // prints the refusal without a number.
        linhas << (t.DataLimitePagto > venc
                       ? QStringLiteral("Não Receber após %1 dias do vencimento.").arg(venc.daysTo(t.DataLimitePagto))
                       : QStringLiteral("Não Receber após o Vencimento."));
    }
}

} // namespace kiv::finance::boleto
