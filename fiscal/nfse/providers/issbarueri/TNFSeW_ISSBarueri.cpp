/*
 * Writes one RPS as the fixed-width lines of the remittance. GerarXml clears the text and the
 * overflow list, then calls the record methods in order: 2 for the RPS, 3 for retentions and other
 * values, and 4 and 5 when the PMB004 parameter is set. Each method builds a Linha field by field
 * and hands it to Adicionar, which ends it with CRLF. Positions are not written anywhere: a field
 * stands where the widths before it add up to, so a change of width or a branch of another length
 * moves everything after it. Overflows do not stop the writing; they gather in Estouros for the
 * caller to judge.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/issbarueri/TNFSeISSBarueri.h"

namespace kiv::fiscal::nfse {

namespace barueri {

// Only records the problem, for example "Número do RPS (8 caracteres, máximo 7)". The caller still
// writes the field at its width, so the fields after it keep their places.
void Linha::Estouro(const char* campo, const QString& valor, int largura)
{
    FEstouros << QStringLiteral("%1 (%2 caracteres, máximo %3)").arg(QString::fromUtf8(campo)).arg(valor.size()).arg(largura);
}

void Linha::Texto(const QString& valor, int largura, const char* campo)
{
    if (valor.size() > largura)
        Estouro(campo, valor, largura);
    // left() and the padding together add exactly largura characters, even after an overflow: SP
    // in four places is followed by two blanks.
    FTexto += valor.left(largura).leftJustified(largura, QLatin1Char(' '));
}

void Linha::Direita(const QString& valor, int largura, const char* campo)
{
    if (valor.size() > largura)
        Estouro(campo, valor, largura);
    FTexto += valor.left(largura).rightJustified(largura, QLatin1Char(' '));
}

void Linha::Zeros(const QString& valor, int largura, const char* campo)
{
    if (valor.size() > largura)
        Estouro(campo, valor, largura);
    // 45 in seven places gives 0000045, and an empty value gives zeros throughout.
    FTexto += valor.left(largura).rightJustified(largura, QLatin1Char('0'));
}

void Linha::Valor(const Decimal& valor, const char* campo)
{
    // Zero padding would put the sign in the middle, as in 00000000000-150, so a negative amount
    // is recorded as an error and zeros hold its place.
    if (valor < Decimal()) {
        FEstouros << QStringLiteral("%1 (valor negativo)").arg(QString::fromUtf8(campo));
        FTexto += QString(15, QLatin1Char('0'));
        return;
    }
    // 1234.50 becomes 123450 centavos and is written as 000000000123450.
    Zeros(Centavos(valor), 15, campo);
}

QString Centavos(const Decimal& valor)
{
    // Rounded to two places before scaling: 10.005 becomes 10.01 and then 1001. The product is
    // already whole, so toFixed has nothing left to round.
    return (valor.round(2, platform::RoundingMode::HalfUp) * Decimal(100)).toFixed(0, QLatin1Char('.'), platform::RoundingMode::HalfUp);
}

} // namespace barueri

using barueri::Linha;
using rps::Digitos;

namespace {

// An invalid date becomes an empty text, which Zeros turns into zeros and Texto into blanks.
QString dia(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(); }

} // namespace

// Returns true even when fields overflowed, so the caller has to look at Estouros or at the
// alerts.
bool TNFSeW_ISSBarueri::GerarXml()
{
    Configuracao();
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    ConteudoTxt.clear();
    // Needed for a second run on the same writer, because lines and overflows are appended.
    Estouros.clear();
    GerarRegistro2();
    GerarRegistro3();
    if (FpAOwner.ConfigGeral().Params.TemParametro(QStringLiteral("PMB004"))) {
        GerarRegistro4();
        GerarRegistro5();
    }
    for (const QString& e : std::as_const(Estouros))
        ListaDeAlertas() << QStringLiteral("RPS %1: %2").arg(FNFSe.IdentificacaoRps.Numero, e);
    return true;
}

// The widths add up to 1970 characters. TratarRetornoConsultaLoteRps depends on that length, since
// it looks for the town's error codes right after it.
void TNFSeW_ISSBarueri::GerarRegistro2()
{
    const TNFSe& n = FNFSe;
    const TDadosServico& s = n.Servico;
    const TValores& v = s.Valores;
    const TDadosTomador& t = n.Tomador;
    Linha l(QLatin1Char('2'), Estouros);
    l.Cru(QStringLiteral("RPS  "));
    l.Texto(n.IdentificacaoRps.Serie, 4, "Série do RPS");
    l.Branco(5);
    // With the seven digits below this makes a ten-place number at positions 16 to 25, where the
    // provider reads it back from a rejected file: RPS 123 is written 0000000123.
    l.Cru(QStringLiteral("000"));
    l.Zeros(n.IdentificacaoRps.Numero.trimmed(), 7, "Número do RPS");
    l.Zeros(dia(n.DataEmissaoRps), 8, "Data do RPS");
    l.Zeros(n.DataEmissaoRps.isValid() ? n.DataEmissaoRps.toString(QStringLiteral("HHmmss")) : QString(), 6, "Hora do RPS");
    const bool cancelado = n.StatusRps == TStatusRPS::srCancelado;
    l.Cru(cancelado ? QStringLiteral("C") : QStringLiteral("E"));
    if (cancelado) {
        l.Texto(n.CodigoCancelamento, 2, "Código do cancelamento");
        l.Texto(n.Numero, 7, "Número da NF-e cancelada");
        l.Texto(n.SeriePrestacao, 5, "Série da NF-e cancelada");
        l.Texto(dia(n.DataEmissao), 8, "Data da NF-e cancelada");
        l.Texto(n.MotivoCancelamento, 180, "Motivo do cancelamento");
    } else {
        // As wide as the cancellation fields of the other branch, 2 + 7 + 5 + 8 + 180 = 202, so
        // what follows stands at the same position either way.
        l.Branco(202);
    }
    l.Texto(s.CodigoTributacaoMunicipio, 9, "Código de atividade");
    l.Texto(LocalPrestacaoToStr(s.LocalPrestacao), 1, "Local da prestação");
    l.Cru(s.PrestadoEmViasPublicas ? QStringLiteral("1") : QStringLiteral("2"));
    l.Texto(s.Endereco.Endereco, 75, "Endereço do serviço");
    l.Texto(s.Endereco.Numero, 9, "Número do serviço");
    l.Texto(s.Endereco.Complemento, 30, "Complemento do serviço");
    l.Texto(s.Endereco.Bairro, 40, "Bairro do serviço");
    l.Texto(s.Endereco.xMunicipio, 40, "Cidade do serviço");
    l.Texto(s.Endereco.UF, 2, "UF do serviço");
    // The postal codes by their digits: a mask would not fit and would be cut.
    l.Texto(Digitos(s.Endereco.CEP), 8, "CEP do serviço");
    int quantidade = 1;
    if (s.ItemServico.Count() >= 2)
        quantidade = s.ItemServico[0].Quantidade.truncate(0).toFixed(0, QLatin1Char('.'), platform::RoundingMode::Truncate).toInt();
    l.Zeros(QString::number(quantidade), 6, "Quantidade");
    l.Valor(v.ValorServicos, "Valor do serviço");
    l.Branco(5);
    l.Valor(v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll, "Valor total das retenções");
    const QString doc = t.IdentificacaoTomador.CpfCnpj;
    // 2 is a Brazilian customer and 1 a foreign one, judged by the length of the document alone: a
    // CPF of 11 digits gives 2, an empty document gives 1.
    l.Cru(doc.size() >= 11 ? QStringLiteral("2") : QStringLiteral("1"));
    if (t.Endereco.CodigoPais > 0)
        l.Zeros(QString::number(t.Endereco.CodigoPais), 3, "País do tomador");
    else
        l.Branco(3);
    l.Cru(QStringLiteral("2"));
    // Above 11 characters the document is taken for a CNPJ (2), otherwise for a CPF (1).
    l.Cru(doc.size() > 11 ? QStringLiteral("2") : QStringLiteral("1"));
    l.Direita(doc, 14, "CPF/CNPJ do tomador");
    l.Texto(t.RazaoSocial, 60, "Nome do tomador");
    l.Texto(t.Endereco.Endereco, 75, "Endereço do tomador");
    l.Texto(t.Endereco.Numero, 9, "Número do tomador");
    l.Texto(t.Endereco.Complemento, 30, "Complemento do tomador");
    l.Texto(t.Endereco.Bairro, 40, "Bairro do tomador");
    l.Texto(t.Endereco.xMunicipio, 40, "Cidade do tomador");
    l.Texto(t.Endereco.UF, 2, "UF do tomador");
    l.Texto(Digitos(t.Endereco.CEP), 8, "CEP do tomador");
    l.Texto(t.Contato.Email, 152, "E-mail do tomador");
    l.Branco(6 + 15 + 15);
    // The caller's own marker is replaced first, then real line breaks. CRLF has to go before the
    // single characters, or one break would become two markers.
    QString discriminacao = s.Discriminacao;
    const QString quebra = FpAOwner.ConfigGeral().QuebradeLinha;
    if (!Opcoes().QuebraLinha.isEmpty())
        discriminacao.replace(Opcoes().QuebraLinha, quebra);
    // A line break of the text would end the record in the middle: it travels as the town's marker too.
    discriminacao.replace(QStringLiteral("\r\n"), quebra).replace(QLatin1Char('\n'), quebra).replace(QLatin1Char('\r'), quebra);
    // Measured after the replacement, so each break counts against the 1000 places with the length
    // of its marker.
    l.Texto(discriminacao, 1000, "Discriminação");
    Adicionar(l);
}

// Writes one line of 18 characters per value that applies, and none when nothing does. An IR of
// 15.00 marked as withheld gives 301000000000001500.
void TNFSeW_ISSBarueri::GerarRegistro3()
{
    const TValores& v = FNFSe.Servico.Valores;
    // The taxes need both the retention flag and a positive amount; VN has no flag and depends on
    // its amount. The member valor is a reference into FNFSe, not a copy.
    const struct {
        const char* codigo;
        bool escrever;
        const Decimal& valor;
    } linhas[] = {
        {"01", v.RetidoIr == TnfseSimNao::snSim && v.ValorIr > Decimal(), v.ValorIr},
        {"02", v.RetidoPis == TnfseSimNao::snSim && v.ValorPis > Decimal(), v.ValorPis},
        {"03", v.RetidoCofins == TnfseSimNao::snSim && v.ValorCofins > Decimal(), v.ValorCofins},
        {"04", v.RetidoCsll == TnfseSimNao::snSim && v.ValorCsll > Decimal(), v.ValorCsll},
        {"05", v.RetidoCpp == TnfseSimNao::snSim && v.ValorCpp > Decimal(), v.ValorCpp},
        {"VN", v.ValorDespesasNaoTributaveis > Decimal(), v.ValorDespesasNaoTributaveis},
    };
    for (const auto& r : linhas) {
        if (!r.escrever)
            continue;
        Linha l(QLatin1Char('3'), Estouros);
        l.Cru(QString::fromLatin1(r.codigo));
        l.Valor(r.valor, "Outros valores");
        Adicionar(l);
    }
}

void TNFSeW_ISSBarueri::GerarRegistro4()
{
    const TNFSe& n = FNFSe;
    const TDadosServico& s = n.Servico;
    const TDadosTomador& t = n.Tomador;
    const TIBSCBSDPS& ib = n.IBSCBS;
    Linha l(QLatin1Char('4'), Estouros);
    l.Texto(OptanteSNToStr(n.OptanteSN), 1, "Optante pelo Simples Nacional");
    // The regime is written for ME/EPP alone; for the others a blank holds its place.
    if (n.OptanteSN == TOptanteSN::osnOptanteMEEPP)
        l.Texto(RegimeApuracaoSNToStr(n.RegimeApuracaoSN), 1, "Regime de apuração");
    else
        l.Branco(1);
    // Country code 1 counts as the home country. The country, postal code and region fields for
    // services abroad are then left blank at their full widths.
    const bool noPais = s.CodigoPais == 1;
    if (noPais)
        l.Branco(3);
    else
        l.Zeros(QString::number(s.CodigoPais), 3, "País do serviço");
    l.Texto(s.CodigoMunicipio, 7, "Cidade da prestação");
    l.Texto(t.Endereco.CodigoMunicipio, 7, "Cidade do tomador");
    l.Direita(t.IdentificacaoTomador.Nif, 40, "NIF do tomador");
    l.Zeros(s.CodigoNBS, 9, "Código NBS");
    l.Direita(!noPais && !t.Endereco.CEP.isEmpty() ? t.Endereco.CEP : QString(), 11, "Código postal do tomador");
    l.Direita(!noPais && !t.Endereco.xMunicipio.isEmpty() ? t.Endereco.xMunicipio : QString(), 60, "Região do tomador");
    // The relation between the parties is stated when the customer has a NIF, the foreign tax
    // number.
    if (t.IdentificacaoTomador.Nif.isEmpty())
        l.Branco(1);
    else
        l.Texto(vincPrestToStr(s.comExt.vincPrest), 1, "Vínculo entre as partes");
    l.Branco(30);
    l.Direita(noPais ? QString() : s.Endereco.CEP, 11, "Código postal do serviço");
    l.Direita(noPais ? QString() : s.Endereco.xMunicipio, 60, "Região do serviço");
    l.Direita(s.Evento.xNome, 255, "Nome do evento");
    l.Texto(dia(s.Evento.dtIni), 8, "Início do evento");
    l.Texto(dia(s.Evento.dtFim), 8, "Fim do evento");
    l.Branco(1);
    l.Zeros(ib.cIndOp, 6, "Indicador da operação");
    l.Zeros(ib.valores.trib.gIBSCBS.cClassTrib, 6, "Classificação tributária");
    // A CST still equal to the enum's default value counts as not given and becomes three blanks.
    if (ib.valores.trib.gIBSCBS.CST != TCSTIBSCBS{})
        l.Texto(CSTIBSCBSToStr(ib.valores.trib.gIBSCBS.CST), 3, "Situação tributária");
    else
        l.Branco(3);
    l.Texto(indFinalToStr(ib.indFinal), 1, "Uso ou consumo pessoal");
    l.Texto(indDestToStr(ib.indDest), 1, "Indicador do destinatário");
    Adicionar(l);
}

void TNFSeW_ISSBarueri::GerarRegistro5()
{
    const TIBSCBSDPS& ib = FNFSe.IBSCBS;
    Linha l(QLatin1Char('5'), Estouros);
    l.Direita(CCredPresToStr(ib.valores.trib.gIBSCBS.cCredPres), 2, "Crédito presumido");
    l.Zeros(TpEnteGovToStr(ib.tpEnteGov), 1, "Tipo de ente governamental");
    l.Cru(tpOperGovNFSeToStr(ib.tpOper));
    l.Branco(50 + 8 + 150);
    l.Cru(QStringLiteral("000"));
    l.Cru(QStringLiteral("0"));
    l.Cru(QStringLiteral("2"));
    if (ib.indDest == TindDest::idTomadorAdquirenteIguais) {
        const TDadosdaPessoa& d = ib.dest;
        l.Zeros(d.CNPJCPF, 14, "CPF/CNPJ do destinatário");
        l.Direita(d.xNome, 60, "Nome do destinatário");
        l.Direita(d.ender.xLgr, 75, "Logradouro do destinatário");
        l.Direita(d.ender.nro, 9, "Número do destinatário");
        l.Direita(d.ender.xCpl, 30, "Complemento do destinatário");
        l.Direita(d.ender.xBairro, 40, "Bairro do destinatário");
        QString uf, cidade;
        ObterCidadeUF(d.ender.endNac.cMun, uf, cidade);
        l.Direita(cidade, 40, "Cidade do destinatário");
        l.Cru(QString::number(d.ender.endNac.cMun));
        l.Cru(d.ender.UF);
        l.Zeros(QString::number(CodPaisToCodISONum(d.ender.endExt.cPais)), 3, "País do destinatário");
        l.Cru(d.ender.endNac.CEP);
        l.Direita(d.email, 80, "E-mail do destinatário");
        l.Direita(d.NIF, 40, "NIF do destinatário");
        l.Direita(d.ender.endExt.cEndPost, 11, "Código postal do destinatário");
        l.Direita(d.ender.endExt.xEstProvReg, 60, "Região do destinatário");
    } else {
        // Holds the place of the other branch: 14 + 60 + 75 + 9 + 30 + 40 + 40 + 7 + 2 + 3 + 8 +
        // 80 + 40 + 11 + 60 = 479. The 7, 2 and 8 are the city code, UF and CEP, which Cru adds
        // without padding.
        l.Branco(479);
    }
    Adicionar(l);
}

} // namespace kiv::fiscal::nfse
