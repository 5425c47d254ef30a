// Sulcredi CNAB 240: headers, segments P, Q and R, trailers and the return reader.

#include "TZUDaBancoSulcredi.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/Remessa240_p.h"
#include "finance/boleto/RetornoCnab240_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using platform::Decimal;

// The standard 240 tables with Sulcredi's own fields laid over them.
constexpr auto kHeaderArquivo = sobrepor(cnab240::headerArquivo("SULCREDI"),
                                         std::array{CnabField{33, 20, F::BlankPadded, "Convenio"}, CnabField{58, 1, F::AlphaConst, ""},
                                                    CnabField{167, 5, F::ZeroText, "Densidade"}});
static_assert(checkCnabLayout(kHeaderArquivo, 240).check == CnabLayoutCheck::Ok);

constexpr auto kHeaderLote = sobrepor(cnab240::kHeaderLote, std::array{CnabField{34, 20, F::BlankPadded, "Convenio"},
                                                                        CnabField{59, 1, F::AlphaConst, ""}});
static_assert(checkCnabLayout(kHeaderLote, 240).check == CnabLayoutCheck::Ok);

// The number in digits, the issue and distribution fixed, zeros where the collecting branch goes.
constexpr auto kSegmentoP = sobrepor(cnab240::kSegmentoP, std::array{
                                                              CnabField{23, 1, F::AlphaConst, ""},
                                                              CnabField{36, 1, F::ZeroText, "ContaDigito"},
                                                              CnabField{37, 1, F::BlankPadded, "DigitoAgenciaConta"},
                                                              CnabField{38, 20, F::Numeric, "NossoNumero"},
                                                              CnabField{61, 2, F::NumericConst, "22"},
                                                              CnabField{101, 6, F::NumericConst, "000000"},
                                                              CnabField{118, 1, F::Alpha, "CodigoJuros"},
                                                              CnabField{224, 1, F::Alpha, "CodigoBaixa"},
                                                              CnabField{225, 3, F::BlankPadded, "DiasBaixa"},
                                                              CnabField{228, 13, F::NumericConst, "0900000000001"},
                                                          });
static_assert(checkCnabLayout(kSegmentoP, 240).check == CnabLayoutCheck::Ok);

// The fine only: no message.
constexpr auto kSegmentoR = sobrepor(cnab240::kSegmentoR, std::array{CnabField{90, 110, F::AlphaConst, ""}});
static_assert(checkCnabLayout(kSegmentoR, 240).check == CnabLayoutCheck::Ok);

constexpr auto kTrailerArquivo = cnab240::trailerArquivo("32299999");
static_assert(checkCnabLayout(kTrailerArquivo, 240).check == CnabLayoutCheck::Ok);

constexpr std::array kSegmentoTRetorno{
    CnabField{1, 15, F::Alpha, "_"}, CnabField{16, 2, F::Alpha, "Ocorrencia"}, CnabField{18, 56, F::Alpha, "_"},
    CnabField{74, 8, F::Alpha, "Vencimento"}, CnabField{82, 15, F::Alpha, "ValorDocumento"}, CnabField{97, 102, F::Alpha, "_"},
    CnabField{199, 15, F::Alpha, "ValorDespesaCobranca"}, CnabField{214, 27, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kSegmentoTRetorno, 240).check == CnabLayoutCheck::Ok);

} // namespace

QString TZUDaBancoSulcredi::GerarRegistroHeader240(int numeroRemessa)
{
    static const cnab240::Cabecalhos cabecalhos(QStringLiteral("Sulcredi"), kHeaderArquivo, kHeaderLote);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    CnabValues comuns = cnab240::valoresCabecalho(Numero, c, b.Relogio(), numeroRemessa);
    comuns.insert({
        {QStringLiteral("TipoInscricao"), DefineTipoInscricao()},
        {QStringLiteral("Convenio"), c.Convenio},
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito.isEmpty() ? QStringLiteral("0") : c.ContaDigito},
        {QStringLiteral("DigitoAgenciaConta"), c.DigitoVerificadorAgenciaConta},
    });
    return cabecalhos.escrever(comuns,
        {{QStringLiteral("Versao"), QString::number(LayoutVersaoArquivo)}, {QStringLiteral("Densidade"), DensidadeGravacao.trimmed()}},
        {{QStringLiteral("Versao"), QString::number(LayoutVersaoLote)}});
}

QString TZUDaBancoSulcredi::GerarRegistroTransacao240(const TZUDaTitulo& t)
{
    static const CnabRecord p(QStringLiteral("segmento P Sulcredi"), kSegmentoP, 240);
    static const CnabRecord q(QStringLiteral("segmento Q Sulcredi"), cnab240::kSegmentoQ, 240);
    static const CnabRecord r(QStringLiteral("segmento R Sulcredi"), kSegmentoR, 240);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const QString mov = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
    const auto inicio = [&] { return cnab240::inicioSegmento(Numero, proximoRegistroLote(), mov); };
    // Interest that rounds to no cent is none, whatever code the title carries.
    const bool semJuros = t.ValorMoraJuros.round(int(CasasDecimaisMoraJuros), platform::RoundingMode::HalfEven) <= Decimal(0);
    const QString codigoJuros = semJuros ? QStringLiteral("3") : DefineCodigoMoraJuros(t);
    const bool protesto = t.DataProtesto().isValid() && t.DiasDeProtesto() > 0;
    const QDate venc = t.Vencimento();
    const bool baixa = t.DataBaixa.isValid() && venc.isValid() && t.DataBaixa > venc;
    CnabValues valoresP = inicio();
    valoresP.insert({
        {QStringLiteral("Agencia"), digitosDe(c.Agencia())},
        {QStringLiteral("Conta"), digitosDe(c.Conta())},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("DigitoAgenciaConta"), c.DigitoVerificadorAgenciaConta},
        {QStringLiteral("NossoNumero"), QString(MontarCampoNossoNumero(t)).remove(QLatin1Char('-'))},
        {QStringLiteral("Carteira"), DefineCaracTitulo(t)},
        {QStringLiteral("Cadastramento"), DefineTipoCarteira(t)},
        {QStringLiteral("TipoDocumento"), c.TipoDocumento == 2 ? QStringLiteral("2") : QStringLiteral("1")},
        {QStringLiteral("Especie"), DefineEspecieDoc(t)},
        {QStringLiteral("CodigoJuros"), codigoJuros},
        {QStringLiteral("DataJuros"), semJuros ? QStringLiteral("0") : DefineDataMoraJuros(t, QStringLiteral("ddmmyyyy"))},
        {QStringLiteral("Juros"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("CodigoDesconto"), DefineCodigoDesconto(t)},
        {QStringLiteral("DataDesconto"), DefineDataDesconto(t, QStringLiteral("ddmmyyyy"))},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("CodigoProtesto"), protesto ? DefineTipoDiasProtesto(t) : QStringLiteral("3")},
        {QStringLiteral("DiasProtesto"), protesto ? QString::number(t.DiasDeProtesto()) : QStringLiteral("0")},
        {QStringLiteral("CodigoBaixa"), baixa ? QStringLiteral("1") : QString()},
        {QStringLiteral("DiasBaixa"), baixa ? exato(QString::number(venc.daysTo(t.DataBaixa)), 3, "Dias para baixa") : QString()},
    });
    const QString segP = p.write(cnab240::valoresTituloP(t, valoresP));
    CnabValues valoresQ = cnab240::valoresAvalistaQ(s.SacadoAvalista, cnab240::valoresSacadoQ(s, inicio()));
    valoresQ.insert({
        {QStringLiteral("TipoSacado"), DefineTipoSacado(t).mid(1, 1)},
        {QStringLiteral("Nome"), s.NomeSacado.trimmed()},
        {QStringLiteral("Bairro"), s.Bairro.trimmed()},
        {QStringLiteral("Cidade"), s.Cidade.trimmed()},
        {QStringLiteral("TipoAvalista"), DefineTipoSacadoAvalista(t)},
        {QStringLiteral("CNPJCPFAvalista"), s.SacadoAvalista.CNPJCPF.trimmed()},
    });
    const QString segQ = q.write(valoresQ);
    CnabValues valoresR = inicio();
    valoresR.insert({
        {QStringLiteral("CodigoMulta"), DefineCodigoMulta(t)},
        {QStringLiteral("DataMulta"), DefineDataMulta(t, QStringLiteral("ddmmyyyy"))},
        {QStringLiteral("Multa"), escalado(t.PercentualMulta)},
    });
    return segP + QStringLiteral("\r\n") + segQ + QStringLiteral("\r\n") + r.write(valoresR);
}

QString TZUDaBancoSulcredi::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240 Sulcredi"), cnab240::kTrailerLote, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240 Sulcredi"), kTrailerArquivo, 240);
    const cnab240::ResumoLote resumo = cnab240::resumirLote(remessa);
    IniciarRemessa();
    // The batch's count holds its header and trailer, as the file's does and as the file is checked.
    return cnab240::escreverTrailers(lote, arquivo, Numero, resumo);
}

void TZUDaBancoSulcredi::LerRetorno240(const QStringList& retorno)
{
    static const CnabRecord segT(QStringLiteral("segmento T Sulcredi"), kSegmentoTRetorno, 240);
    static const CnabRecord segU(QStringLiteral("segmento U Sulcredi"), cnab240::kSegmentoURetorno, 240);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    if (retorno.isEmpty() || platform::longOrZero(retorno.at(0).left(3)) != Numero)
        throw EZUDaBoleto(QStringLiteral("%1não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    const QString& h = retorno.at(0);
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(143, 8)}, {QStringLiteral("Numero"), h.mid(157, 6)}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.DataArquivo = lh.data("Data");
    b.NumeroArquivo = int(lh.inteiro("Numero").value_or(0));
    const QString cnpj = letrasEDigitos(h.mid(18, 14));
    if (!b.LeCedenteRetorno) {
        if (cnpj != letrasEDigitos(c.CNPJCPF()))
            throw EZUDaBoleto(QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    } else {
        c.Nome = h.mid(72, 30).trimmed();
        c.setCNPJCPF(cnpj);
        c.Convenio = h.mid(32, 20).trimmed();
        c.TipoInscricao = h.mid(17, 1) == QLatin1String("1") ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    }
    b.ListadeBoletos().Clear();
    TZUDaTitulo* atual = nullptr;
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (linha.mid(7, 1) != QLatin1String("3"))
            continue;
        if (linha.mid(13, 1) == QLatin1String("T")) {
            const CnabRecord::Read rd = segT.read(linha);
            b.ErrosRetorno << rd.errors;
            const LeitorCamposCnab l(rd.values, i + 1, b.ErrosRetorno);
            TZUDaTitulo& t = b.CriarTituloNaLista();
            atual = &t;
            t.SeuNumero = linha.mid(105, 25);
            t.NumeroDocumento = linha.mid(58, 15);
            t.Carteira = linha.mid(57, 1);
            t.setVencimento(l.data("Vencimento"));
            t.setValorDocumento(l.valor("ValorDocumento"));
            const QString nosso = linha.mid(41, 11).trimmed();
            if (digitosDe(nosso) != nosso)
                b.ErrosRetorno << QStringLiteral("Linha %1: nosso número não numérico: \"%2\"").arg(i + 1).arg(nosso);
            t.NossoNumero = nosso.rightJustified(TamanhoMaximoNossoNum, QLatin1Char('0'));
            t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
            // Code 99 reads as a refused entry; the code itself is kept beside the text.
            const QString lido = linha.mid(15, 2);
            if (TipoOcorrenciaToCod(t.OcorrenciaOriginal.Tipo) != lido)
                t.OcorrenciaOriginal.CodigoLido = lido;
            for (int p = 213; p < 223; p += 2) {
                const QString motivo = linha.mid(p, 2);
                if (motivo.trimmed().isEmpty())
                    continue;
                t.MotivoRejeicaoComando << motivo;
                bool ok = false;
                const int n = motivo.trimmed().toInt(&ok);
                t.DescricaoMotivoRejeicaoComando << (ok ? CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, n)
                                                        : motivo + QStringLiteral(" - Outros Motivos"));
            }
            if (t.NumeroDocumento.trimmed().isEmpty())
                t.NumeroDocumento = t.NossoNumero;
        } else if (atual) {
            const CnabRecord::Read rd = segU.read(linha);
            b.ErrosRetorno << rd.errors;
            const LeitorCamposCnab l(rd.values, i + 1, b.ErrosRetorno);
            cnab240::lerValoresSegmentoU(l, *atual);
            // This bank gives the amount received where the others give the amount paid.
            atual->ValorRecebido = l.valor("ValorPago");
            if (const QDate d = l.data("DataOcorrencia"); d.isValid())
                atual->DataOcorrencia = d;
            if (const QDate d = l.data("DataCredito"); d.isValid())
                atual->DataCredito = d;
        }
    }
}

} // namespace kiv::finance::boleto
