// The generic CNAB 400 header, trailer and message record, and the generic 400 return reader.

#include "CnabRecord.h"
#include "TextoCnab_p.h"
#include "EZUDaBoleto.h"
#include "TZUDaBanco.h"
#include "TZUDaBancoClass.h"
#include "TZUDaBoleto.h"
#include "fiscal/base/DFeTexto.h"
#include "LeitorCamposCnab_p.h"
#include "RetornoCnab400_p.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kiv::finance::boleto {

namespace {

using finance::boleto::cnab::digitosDe;

using F = CnabFill;

// Start columns count from 1, and the last entry, 395 with a width of 6, ends at column 400. The
// sequence number is the constant 000001 because the header is the first record of the file;
// GerarRegistroTrailler400 continues that count from the list size.
constexpr std::array kHeader400{
    CnabField{1, 1, F::NumericConst, "0"},
    CnabField{2, 1, F::NumericConst, "1"},
    CnabField{3, 7, F::AlphaConst, "REMESSA"},
    CnabField{10, 2, F::NumericConst, "01"},
    CnabField{12, 15, F::AlphaConst, "COBRANCA"},
    CnabField{27, 20, F::ZeroText, "CodigoCedente"},
    CnabField{47, 30, F::Alpha, "NomeCedente"},
    CnabField{77, 3, F::Numeric, "NumeroBanco"},
    CnabField{80, 15, F::Alpha, "NomeBanco"},
    CnabField{95, 6, F::Numeric, "DataArquivo"},
    CnabField{101, 7, F::AlphaConst, ""},
    CnabField{108, 3, F::BlankPadded, "CodParametroMovimento"},
    CnabField{111, 7, F::Numeric, "NumeroRemessa"},
    CnabField{118, 277, F::AlphaConst, ""},
    CnabField{395, 6, F::NumericConst, "000001"},
};
static_assert(checkCnabLayout(kHeader400, 400).check == CnabLayoutCheck::Ok);

// Apart from the record type 9, the only content is the sequence number in the last six columns,
// the same place as in the other records written here.
constexpr std::array kTrailer400{
    CnabField{1, 1, F::NumericConst, "9"},
    CnabField{2, 393, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kTrailer400, 400).check == CnabLayoutCheck::Ok);

// The account digit, nosso número and its digit have fixed widths so that the record is always 400 long.
constexpr std::array kMensagem400{
    CnabField{1, 1, F::NumericConst, "2"},
    CnabField{2, 80, F::Alpha, "Mensagem1"},
    CnabField{82, 80, F::Alpha, "Mensagem2"},
    CnabField{162, 80, F::Alpha, "Mensagem3"},
    CnabField{242, 80, F::Alpha, "Mensagem4"},
    CnabField{322, 38, F::NumericConst, "00000000000000000000000000000000000000"},
    CnabField{360, 7, F::AlphaConst, ""},
    CnabField{367, 3, F::Numeric, "Carteira"},
    CnabField{370, 5, F::Numeric, "Agencia"},
    CnabField{375, 7, F::Numeric, "Conta"},
    CnabField{382, 1, F::Alpha, "ContaDigito"},
    CnabField{383, 11, F::ZeroText, "NossoNumero"},
    CnabField{394, 1, F::Alpha, "Digito"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kMensagem400, 400).check == CnabLayoutCheck::Ok);

// Pads on the left to the width, or keeps the leftmost characters when the text is longer. The
// plain rightJustified call would leave longer text uncut, and the comparison in LerRetorno400
// needs exactly 20 characters.
QString zeroPadded(const QString& text, int width)
{
    return text.size() >= width ? text.left(width) : text.rightJustified(width, QLatin1Char('0'));
}

} // namespace

// Appends a single header record. The list should be empty at this point, since the record's own
// sequence number is fixed at 1.
void TZUDaBancoClass::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("header 400"), kHeader400, 400);
    const TZUDaBoleto& b = boleto();
    // A valid DataArquivo takes precedence; the clock is the fallback.
    const QDate data = b.DataArquivo.isValid() ? b.DataArquivo : b.Relogio().date();
    const CnabValues v{
        {QStringLiteral("CodigoCedente"), b.Cedente().CodigoCedente},
        {QStringLiteral("NomeCedente"), b.Cedente().Nome},
        {QStringLiteral("NumeroBanco"), QString::number(Numero).rightJustified(3, QLatin1Char('0'))},
        {QStringLiteral("NomeBanco"), Nome},
        {QStringLiteral("DataArquivo"), data.toString(QStringLiteral("ddMMyy"))},
        {QStringLiteral("CodParametroMovimento"), CodParametroMovimento},
        {QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa)},
    };
    // Upper case is applied to the finished record, so it covers names and constants alike.
    remessa << registro.write(v).toUpper();
}

// The generic layout adds no detail record, and the list is left as it is.
void TZUDaBancoClass::GerarRegistroTransacao400(const TZUDaTitulo&, QStringList&) {}

// The sequence number is worked out before the append: with 11 records in the list the trailer
// gets 12. This relies on each list element being one record and on the trailer being added last.
void TZUDaBancoClass::GerarRegistroTrailler400(QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("trailer 400"), kTrailer400, 400);
    remessa << registro.write({{QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)}});
}

// Builds the message record that accompanies a title and returns it without adding it to any list.
// nRegistro is the number before this record's own, so 7 gives sequence 8.
QString TZUDaBancoClass::MontaInstrucoesCNAB400(const TZUDaTitulo& titulo, int nRegistro) const
{
    static const CnabRecord registro(QStringLiteral("mensagem 400"), kMensagem400, 400);
    // Entry 0 of Mensagem is not written by this record, so with fewer than two entries there is
    // nothing to send and the result is empty.
    if (titulo.Mensagem.size() < 2)
        return {};
    const TZUDaCedente& c = cedente();
    const NossoNumeroEDigito nn = DefineNossoNumeroEDigito(titulo);
    CnabValues v{
        {QStringLiteral("Carteira"), platform::wholeNumberText(titulo.Carteira)},
        {QStringLiteral("Agencia"), platform::wholeNumberText(digitosDe(c.Agencia()))},
        {QStringLiteral("Conta"), platform::wholeNumberText(digitosDe(c.Conta()))},
        {QStringLiteral("ContaDigito"), c.ContaDigito},
        {QStringLiteral("NossoNumero"), nn.nossoNumero},
        {QStringLiteral("Digito"), nn.digito},
        {QStringLiteral("Sequencial"), QString::number(nRegistro + 1)},
    };
    // The keys made here must match the names Mensagem1 to Mensagem4 in kMensagem400. Three
    // entries in the list fill Mensagem1 and Mensagem2; entries after index 4 are not used.
    for (int i = 1; i <= 4 && i < titulo.Mensagem.size(); ++i)
        v.insert(QStringLiteral("Mensagem%1").arg(i), fiscal::RemoverAcentos(titulo.Mensagem.at(i)));
    return registro.write(v);
}

// The generic reader takes nothing from type 4 lines; LerRetorno400 still calls this with the
// title they follow.
void TZUDaBancoClass::LerRetorno400Transacao4(TZUDaTitulo&, const QString&) {}

// Reads the header and the first detail into locals, runs the checks, and only then changes the
// file data, the beneficiary and the title list. A file refused by those checks therefore changes
// nothing but ErrosRetorno.
void TZUDaBancoClass::LerRetorno400(const QStringList& retorno)
{
    static const CnabRecord header(QStringLiteral("header de retorno 400"), kHeaderRetorno400, 400);
    static const CnabRecord transacao(QStringLiteral("transação de retorno 400"), kTransacaoRetorno400, 400);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    b.ErrosRetorno.clear();
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    // Only the bank number of the header is checked before the file is trusted.
    const CnabRecord::Read h = header.read(retorno.at(0));
    b.ErrosRetorno << h.errors;
    LeitorCamposCnab lh(h.values, 1, b.ErrosRetorno);
    bool ok = false;
    // The expected number comes from DefineNumeroBancoRetorno400 and not directly from Numero, so
    // the number accepted in returns can be set apart from the bank's own.
    const int banco = lh.texto("NumeroBanco").toInt(&ok);
    if (!ok || banco != DefineNumeroBancoRetorno400())
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, DefineNomeBancoRetorno400()));
    // The agency, account and tax number are taken from the line after the header, so at least two
    // lines are needed before at(1) is used.
    if (retorno.size() < 2)
        throw EZUDaBoleto(QStringLiteral("%1 não tem registros de detalhe").arg(b.NomeArqRetorno));

    const QString& detalhe = retorno.at(1);
    // The errors of this read are not collected here, because the loop below reads a type 1 line
    // at this index again and would report them twice.
    const CnabRecord::Read d = transacao.read(detalhe);
    const QString codigoEmpresa = lh.texto("CodigoEmpresa").trimmed();
    const QString nomeCedente = lh.texto("NomeCedente").trimmed();
    const bool cpf = d.values.value(QStringLiteral("TipoInscricao")) == QLatin1String("11");
    // Both spans end at column 17. The 14-digit document starts at column 4 and the 11-digit one
    // at column 7, past three leading columns.
    const QString cnpjcpf = cpf ? detalhe.mid(6, 11) : detalhe.mid(3, 14);
    const QString agencia = detalhe.mid(DefinePosicaoAgenciaRetorno() - 1, DefineTamanhoAgenciaRetorno()).trimmed();
    // Already converted to count from 0. The digit is the character right after the account:
    // position 25 with a width of 8 gives the account in columns 25 to 32 and its digit in column
    // 33.
    const int posConta = DefinePosicaoContaRetorno() - 1;
    const QString conta = detalhe.mid(posConta, DefineTamanhoContaRetorno()).trimmed();
    const QString contaDigito = detalhe.mid(posConta + DefineTamanhoContaRetorno(), 1);

    const int numeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    const QDate dataArquivo = lh.data("DataArquivo");
    const QDate dataCredito = lh.data("DataCredito");

    (void)ValidarDadosRetorno(agencia, conta, QString(), false);
    // When our own beneficiary is kept, the file must belong to it. CodigoCedente is padded as in
    // the header, so 12345 is compared as fifteen zeros followed by 12345.
    if (!b.LeCedenteRetorno && codigoEmpresa != zeroPadded(c.CodigoCedente, 20))
        throw EZUDaBoleto(QStringLiteral("Código da Empresa do arquivo inválido"));

    b.NumeroArquivo = numeroArquivo;
    // An invalid date in the file keeps the value already held, whereas the file number is always
    // replaced, by 0 if it could not be read.
    if (dataArquivo.isValid())
        b.DataArquivo = dataArquivo;
    if (dataCredito.isValid())
        b.DataCreditoLanc = dataCredito;
    // The file's beneficiary replaces ours only when asked for, its registration kind included.
    if (b.LeCedenteRetorno) {
        c.TipoInscricao = cpf ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        // An exception from setCNPJCPF does not end the reading; the remaining beneficiary fields
        // are still taken from the file.
        try {
            c.setCNPJCPF(cnpjcpf);
        } catch (const std::exception&) {
        }
        c.CodigoCedente = codigoEmpresa;
        c.Nome = nomeCedente;
        c.setAgencia(agencia);
        // The agency digit is not read from the file but set to 0.
        c.AgenciaDigito = QStringLiteral("0");
        c.setConta(conta);
        c.ContaDigito = contaDigito;
    }

    b.ListadeBoletos().Clear();
    // The title of the latest type 1 line, which the type 4 lines after it complete. A type 4 line
    // before any title is ignored.
    TZUDaTitulo* ultimo = nullptr;
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (linha.startsWith(QLatin1Char('4'))) {
            if (ultimo)
                LerRetorno400Transacao4(*ultimo, linha);
            continue;
        }
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const CnabRecord::Read r = transacao.read(linha);
        b.ErrosRetorno << r.errors;
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        ultimo = &t;
        t.Carteira = linha.mid(DefinePosicaoCarteiraRetorno() - 1, 3);
        t.SeuNumero = linha.mid(37, 25);
        t.NossoNumero = DefineNossoNumeroRetorno(linha);
        QString codOcorrencia = l.texto("Ocorrencia");
        if (codOcorrencia.trimmed().isEmpty())
            codOcorrencia = QStringLiteral("00");
        const int ocorrencia = int(l.inteiro("Ocorrencia").value_or(0));
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
        t.DataOcorrencia = l.data("DataOcorrencia");
        t.NumeroDocumento = linha.mid(116, 10);
        t.setVencimento(l.data("Vencimento"));
        t.setValorDocumento(l.valor("ValorDocumento"));
        // An unreadable bank becomes -1, which keeps it distinct from a bank field of zeros.
        t.Liquidacao.Banco = int(l.inteiro("BancoLiquidacao").value_or(-1));
        t.Liquidacao.Agencia = l.texto("AgenciaLiquidacao");
        t.Liquidacao.Origem.clear();
        t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
        t.ValorOutrasDespesas = l.valor("ValorOutrasDespesas");
        t.ValorIOF = l.valor("ValorIOF");
        t.ValorAbatimento = l.valor("ValorAbatimento");
        t.ValorDesconto = l.valor("ValorDesconto");
        t.ValorRecebido = l.valor("ValorRecebido");
        // The file gives one received amount, and both members take it, so this must come after
        // ValorRecebido is set.
        t.ValorPago = t.ValorRecebido;
        t.ValorMoraJuros = l.valor("ValorMoraJuros");
        t.ValorOutrosCreditos = l.valor("ValorOutrosCreditos");
        t.DataCredito = l.data("DataCredito");

        // Adds to both lists together so that a reason and its description share an index. It uses
        // the occurrence type, which therefore has to be set first.
        auto adicionar = [&](const QString& motivo) {
            t.MotivoRejeicaoComando << motivo;
            t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo);
        };
        // Occurrence 19 carries a single letter in column 295 instead of two-character reasons. A
        // is accepted and anything else is described as refused; the continue skips the
        // five-reason loop.
        if (ocorrencia == 19) {
            const QString aceite = linha.mid(294, 1);
            t.MotivoRejeicaoComando << aceite;
            t.DescricaoMotivoRejeicaoComando
                << (aceite == QLatin1String("A") ? QStringLiteral("A - Aceito") : QStringLiteral("D - Desprezado"));
            continue;
        }
        // Padding to 10 guarantees five pairs even for shorter text: "0305" gives 03 and 05, then
        // three blank pairs that become 00 below.
        QString motivos = l.texto("Motivos").leftJustified(10, QLatin1Char(' '));
        t.MotivoRejeicaoComando.reserve(5);
        t.DescricaoMotivoRejeicaoComando.reserve(5);
        for (int k = 0; k < 5; ++k) {
            QString motivo = motivos.mid(k * 2, 2);
            if (motivo == QLatin1String("  "))
                motivo = QStringLiteral("00");
            // For these occurrences a first reason of 00 is looked up like the others. With
            // occurrence 6 it goes through CodMotivoRejeicaoToDescricao; with occurrence 3 it is
            // recorded as "Sem Motivo".
            static constexpr int kComMotivo[] = {2, 6, 9, 10, 12, 13, 14, 15, 17, 33};
            const bool listado = std::find(std::begin(kComMotivo), std::end(kComMotivo), ocorrencia) != std::end(kComMotivo);
            bool numero = false;
            const int valor = motivo.toInt(&numero);
            // Applies to the first pair only. Later pairs of 00 always go through the lookup, so
            // each title read here ends with five more entries in both lists.
            if (k == 0 && !listado && numero && valor == 0) {
                t.MotivoRejeicaoComando << QStringLiteral("00");
                t.DescricaoMotivoRejeicaoComando << QStringLiteral("Sem Motivo");
            } else {
                adicionar(motivo); // a first reason of letters is a reason like any other
            }
        }
    }
}

} // namespace kiv::finance::boleto
