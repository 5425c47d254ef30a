// The generic CNAB 240 file and batch headers and trailers, and the generic 240 return reader.

#include "CnabRecord.h"
#include "TextoCnab_p.h"
#include "EZUDaBoleto.h"
#include "LeitorCamposCnab_p.h"
#include "Remessa240_p.h"
#include "TZUDaBanco.h"
#include "TZUDaBancoClass.h"
#include "TZUDaBoleto.h"
#include "fiscal/base/TZUDaValidador.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using finance::boleto::cnab::digitosDe;
using finance::boleto::cnab::letrasEDigitos;

using F = CnabFill;

// Each entry gives a start column counted from 1, a width, a fill rule, and then either the key of
// a value that GerarRegistroHeader240 supplies or, for the Const fills, the literal text itself.
// The entries follow on without gaps, so changing one width moves every start after it. The last
// starts at 172 and is 69 wide, which ends exactly at column 240.
constexpr std::array kHeaderArquivo240{
    CnabField{1, 3, F::Numeric, "Banco"},
    CnabField{4, 4, F::NumericConst, "0000"},
    CnabField{8, 1, F::NumericConst, "0"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 14, F::ZeroText, "CNPJCPF"},
    CnabField{33, 20, F::ZeroText, "Convenio"},
    CnabField{53, 5, F::Numeric, "Agencia"},
    CnabField{58, 1, F::ZeroText, "AgenciaDigito"},
    CnabField{59, 14, F::ZeroText, "BlocoConta"},
    CnabField{73, 30, F::Alpha, "NomeCedente"},
    CnabField{103, 30, F::Alpha, "NomeBanco"},
    CnabField{133, 10, F::AlphaConst, ""},
    CnabField{143, 1, F::NumericConst, "1"},
    CnabField{144, 8, F::Numeric, "Data"},
    CnabField{152, 6, F::Numeric, "Hora"},
    CnabField{158, 6, F::Numeric, "NumeroRemessa"},
    CnabField{164, 3, F::Numeric, "VersaoArquivo"},
    CnabField{167, 5, F::ZeroText, "Densidade"},
    CnabField{172, 69, F::Alpha, "Reservado"},
};
// The check runs at compile time, so a table that does not pass it for 240 columns stops the build
// before any record can be written with it.
static_assert(checkCnabLayout(kHeaderArquivo240, 240).check == CnabLayoutCheck::Ok);

// The tax number is 15 wide here against 14 in the file header, so the fields from Convenio to
// NomeCedente start one column later than there (34 against 33, 74 against 73). The batch number
// 0001 has to stay equal to the one in kTrailerLote240, which closes the same batch.
constexpr std::array kHeaderLote240{
    CnabField{1, 3, F::Numeric, "Banco"},
    CnabField{4, 4, F::NumericConst, "0001"},
    CnabField{8, 1, F::NumericConst, "1"},
    CnabField{9, 1, F::AlphaConst, "R"},
    CnabField{10, 2, F::NumericConst, "01"},
    CnabField{12, 2, F::AlphaConst, ""},
    CnabField{14, 3, F::Numeric, "VersaoLote"},
    CnabField{17, 1, F::AlphaConst, ""},
    CnabField{18, 1, F::Numeric, "TipoInscricao"},
    CnabField{19, 15, F::ZeroText, "CNPJCPF"},
    CnabField{34, 20, F::ZeroText, "Convenio"},
    CnabField{54, 5, F::ZeroText, "Agencia"},
    CnabField{59, 1, F::ZeroText, "AgenciaDigito"},
    CnabField{60, 14, F::ZeroText, "BlocoConta"},
    CnabField{74, 30, F::Alpha, "NomeCedente"},
    CnabField{104, 80, F::AlphaConst, ""},
    CnabField{184, 8, F::Numeric, "NumeroRemessa"},
    CnabField{192, 8, F::Numeric, "Data"},
    CnabField{200, 8, F::NumericConst, "00000000"},
    CnabField{208, 33, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kHeaderLote240, 240).check == CnabLayoutCheck::Ok);

// Only the first pair of title count and total is filled in. The three constant blocks are 23
// wide, the width of one such pair (6 + 17), and go out as zeros.
constexpr std::array kTrailerLote240{
    CnabField{1, 3, F::Numeric, "Banco"},
    CnabField{4, 4, F::NumericConst, "0001"},
    CnabField{8, 1, F::NumericConst, "5"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::Numeric, "RegistrosLote"},
    CnabField{24, 6, F::Numeric, "QtdCobranca"},
    CnabField{30, 17, F::Numeric, "VlrCobranca"},
    CnabField{47, 23, F::NumericConst, "00000000000000000000000"},
    CnabField{70, 23, F::NumericConst, "00000000000000000000000"},
    CnabField{93, 23, F::NumericConst, "00000000000000000000000"},
    CnabField{116, 125, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerLote240, 240).check == CnabLayoutCheck::Ok);

// The batch count is fixed at 000001 because GerarRegistroHeader240 opens a single batch and
// GerarRegistroTrailler240 closes it. A second batch would need this constant and the 0001 batch
// numbers to become values.
constexpr std::array kTrailerArquivo240{
    CnabField{1, 3, F::Numeric, "Banco"},
    CnabField{4, 4, F::NumericConst, "9999"},
    CnabField{8, 1, F::NumericConst, "9"},
    CnabField{9, 9, F::AlphaConst, ""},
    CnabField{18, 6, F::NumericConst, "000001"},
    CnabField{24, 6, F::Numeric, "RegistrosArquivo"},
    CnabField{30, 6, F::NumericConst, "000000"},
    CnabField{36, 205, F::AlphaConst, ""},
};
static_assert(checkCnabLayout(kTrailerArquivo240, 240).check == CnabLayoutCheck::Ok);

// Read side. The bank's own positions come from the layout's position operations.
constexpr std::array kHeaderRetorno240{
    CnabField{1, 3, F::Alpha, "Banco"},
    CnabField{4, 14, F::Alpha, "_"},
    CnabField{18, 1, F::Alpha, "TipoInscricao"},
    CnabField{19, 14, F::Alpha, "_"},
    CnabField{33, 20, F::Alpha, "Convenio"},
    CnabField{53, 20, F::Alpha, "_"},
    CnabField{73, 30, F::Alpha, "NomeCedente"},
    CnabField{103, 41, F::Alpha, "_"},
    CnabField{144, 8, F::Alpha, "Data"},
    CnabField{152, 6, F::Alpha, "_"},
    CnabField{158, 6, F::Alpha, "NumeroArquivo"},
    CnabField{164, 77, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kHeaderRetorno240, 240).check == CnabLayoutCheck::Ok);

// Columns here count from 1, while the mid calls in LerRetorno240 count from 0. The spans named
// "_" are never looked up; they keep the table contiguous. The title's numbers and its carteira
// have no field because the reader takes them from the raw line.
constexpr std::array kSegmentoT240{
    CnabField{1, 15, F::Alpha, "_"},
    CnabField{16, 2, F::Alpha, "Ocorrencia"},
    CnabField{18, 40, F::Alpha, "_"},
    CnabField{58, 1, F::Alpha, "CaracTitulo"},
    CnabField{59, 15, F::Alpha, "_"},
    CnabField{74, 8, F::Alpha, "Vencimento"},
    CnabField{82, 15, F::Alpha, "ValorDocumento"},
    CnabField{97, 102, F::Alpha, "_"},
    CnabField{199, 15, F::Alpha, "ValorDespesaCobranca"},
    CnabField{214, 27, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kSegmentoT240, 240).check == CnabLayoutCheck::Ok);

// The occurrence date has no field here, since LerRetorno240 asks DefineDataOcorrencia for it; the
// credit date is read from this table.
constexpr std::array kSegmentoU240{
    CnabField{1, 17, F::Alpha, "_"},
    CnabField{18, 15, F::Alpha, "ValorMoraJuros"},
    CnabField{33, 15, F::Alpha, "ValorDesconto"},
    CnabField{48, 15, F::Alpha, "ValorAbatimento"},
    CnabField{63, 15, F::Alpha, "ValorIOF"},
    CnabField{78, 15, F::Alpha, "ValorRecebido"},
    CnabField{93, 15, F::Alpha, "_"},
    CnabField{108, 15, F::Alpha, "ValorOutrasDespesas"},
    CnabField{123, 15, F::Alpha, "ValorOutrosCreditos"},
    CnabField{138, 8, F::Alpha, "_"},
    CnabField{146, 8, F::Alpha, "DataCredito"},
    CnabField{154, 87, F::Alpha, "_"},
};
static_assert(checkCnabLayout(kSegmentoU240, 240).check == CnabLayoutCheck::Ok);

// Pads with zeros to three digits, so 1 becomes "001" and 33 becomes "033". A longer number is not
// cut.
QString tres(int numero) { return QString::number(numero).rightJustified(3, QLatin1Char('0')); }

} // namespace

// Returns two records in one string, the file header and then the batch header, joined by CRLF and
// with no line end after the second. Both carry the same remittance number.
QString TZUDaBancoClass::GerarRegistroHeader240(int numeroRemessa)
{
    // Static, so each record object is built once, on the first call, and shared by later calls;
    // nothing that depends on the bank or the beneficiary may go into it.
    static const CnabRecord arquivo(QStringLiteral("header de arquivo 240"), kHeaderArquivo240, 240);
    static const CnabRecord lote(QStringLiteral("header de lote 240"), kHeaderLote240, 240);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    // A two-character account digit gives its last character as the agency/account digit; the
    // beneficiary is read, never changed, by the writers.
    const QString digitoAgenciaConta = c.ContaDigito.size() > 1 && c.DigitoVerificadorAgenciaConta.trimmed().isEmpty()
        ? c.ContaDigito.right(1)
        : DefineDigitoAgenciaConta();
    // A bank that defines a beneficiary code has it written in place of the whole account block.
    // LerRetorno240 makes the same distinction when it reads the beneficiary back.
    const QString codigoBeneficiario = DefineCodigoBeneficiarioRetorno().trimmed();
    // Without such a code the block is the account padded to 12, its digit and the agency/account
    // digit: account 12345 with digits 6 and 7 gives "00000001234567", which fills the 14 columns.
    const QString blocoConta = !codigoBeneficiario.isEmpty()
        ? codigoBeneficiario
        : c.Conta().rightJustified(12, QLatin1Char('0')) + DefineContaDigito() + digitoAgenciaConta;
    // The clock is read once, so the date and the hour belong to the same instant even around
    // midnight, and both records carry the same date.
    const QDateTime agora = b.Relogio();
    const QString documento = letrasEDigitos(c.CNPJCPF());
    // Holds what the two headers share. CNPJCPF and Agencia are left out on purpose, because each
    // header prepares them differently.
    const CnabValues comum{
        {QStringLiteral("Banco"), tres(Numero)},
        {QStringLiteral("TipoInscricao"), DefineTipoInscricao()},
        {QStringLiteral("Convenio"), DefineConvenio(20)},
        {QStringLiteral("AgenciaDigito"), DefineAgenciaDigito()},
        {QStringLiteral("BlocoConta"), blocoConta},
        {QStringLiteral("NomeCedente"), c.Nome},
        {QStringLiteral("Data"), agora.date().toString(QStringLiteral("ddMMyyyy"))},
    };
    CnabValues h = comum;
    h.insert(QStringLiteral("CNPJCPF"), documento);
    // The field is Numeric in the file header, so only the digits of the agency are passed. The
    // batch header has a ZeroText field and takes the agency text as it stands.
    h.insert(QStringLiteral("Agencia"), digitosDe(c.Agencia()));
    h.insert(QStringLiteral("NomeBanco"), Nome);
    h.insert(QStringLiteral("Hora"), agora.time().toString(QStringLiteral("HHmmss")));
    h.insert(QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa));
    h.insert(QStringLiteral("VersaoArquivo"), QString::number(LayoutVersaoArquivo));
    h.insert(QStringLiteral("Densidade"), DensidadeGravacao);
    h.insert(QStringLiteral("Reservado"), DefineCamposReservadosHeader240());
    CnabValues l = comum;
    l.insert(QStringLiteral("VersaoLote"), QString::number(LayoutVersaoLote));
    // An empty result from ValidarCNPJouCPF means that the document was accepted. Otherwise the
    // batch header gets an empty value, while the file header above still carries the letters and
    // digits as given.
    l.insert(QStringLiteral("CNPJCPF"), fiscal::ValidarCNPJouCPF(documento).isEmpty() ? documento : QString());
    l.insert(QStringLiteral("Agencia"), c.Agencia());
    l.insert(QStringLiteral("NumeroRemessa"), QString::number(numeroRemessa));
    return arquivo.write(h) + QStringLiteral("\r\n") + lote.write(l);
}

// The generic layout has no detail record of its own, so this gives an empty string for every
// title.
QString TZUDaBancoClass::GerarRegistroTransacao240(const TZUDaTitulo&) { return {}; }

// Closes the batch and then the file, again as two records joined by CRLF. The totals are computed
// from the lines in remessa, so the list must already hold the records to be counted.
QString TZUDaBancoClass::GerarRegistroTrailler240(const QStringList& remessa)
{
    static const CnabRecord lote(QStringLiteral("trailer de lote 240"), kTrailerLote240, 240);
    static const CnabRecord arquivo(QStringLiteral("trailer de arquivo 240"), kTrailerArquivo240, 240);
    // The destructor clears the batch counters on every way out, including an exception from
    // write, so the next remittance starts from zero. It runs after the returned string has been
    // built.
    struct Zerar {
        TZUDaBancoClass& l;
        ~Zerar() { l.QtdRegsLote = 0; l.QtdRegsCobranca = 0; l.VlrRegsCobranca = platform::Decimal(0); }
    } zerar{*this};
    const cnab240::ResumoLote r = cnab240::resumirLote(remessa);
    const QString banco = tres(Numero);
    return lote.write({{QStringLiteral("Banco"), banco},
                       {QStringLiteral("RegistrosLote"), QString::number(r.registrosLote)},
                       {QStringLiteral("QtdCobranca"), QString::number(r.titulos)},
                       {QStringLiteral("VlrCobranca"), cnab::centavos(r.total)}})
        + QStringLiteral("\r\n")
        + arquivo.write({{QStringLiteral("Banco"), banco}, {QStringLiteral("RegistrosArquivo"), QString::number(r.registrosArquivo)}});
}

// Checks the header, takes the file data and, if asked, the beneficiary, and then rebuilds the
// title list from pairs of T and U lines. An empty file or another bank's number throws; field
// errors are collected in ErrosRetorno and reading goes on.
void TZUDaBancoClass::LerRetorno240(const QStringList& retorno)
{
    static const CnabRecord header(QStringLiteral("header de retorno 240"), kHeaderRetorno240, 240);
    static const CnabRecord segT(QStringLiteral("segmento T"), kSegmentoT240, 240);
    static const CnabRecord segU(QStringLiteral("segmento U"), kSegmentoU240, 240);
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    b.ErrosRetorno.clear();
    if (retorno.isEmpty())
        throw EZUDaBoleto(QStringLiteral("%1 está vazio").arg(b.NomeArqRetorno));
    const QString& primeira = retorno.at(0);
    const CnabRecord::Read h = header.read(primeira);
    b.ErrosRetorno << h.errors;
    // The second argument is the line number counted from 1. The detail loop passes i + 1 for the
    // same reason.
    const LeitorCamposCnab lh(h.values, 1, b.ErrosRetorno);
    bool ok = false;
    // The comparison is numeric, so "001" in the file matches a Numero of 1. Text that is not a
    // number fails through ok.
    const int banco = lh.texto("Banco").toInt(&ok);
    if (!ok || banco != Numero)
        throw EZUDaBoleto(QStringLiteral("%1 não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));

    b.DataArquivo = lh.data("Data");
    b.NumeroArquivo = int(lh.inteiro("NumeroArquivo").value_or(0));
    const QString nome = lh.texto("NomeCedente").trimmed();
    const QString cnpjcpf = DefinerCnpjCPFRetorno240(primeira);
    const QString convenio = lh.texto("Convenio").trimmed();
    (void)ValidarDadosRetorno(QString(), QString(), cnpjcpf, false);

    if (b.LeCedenteRetorno) {
        c.Nome = nome;
        c.setCNPJCPF(cnpjcpf);
        c.Convenio = convenio;
        // The position methods count columns from 1 and mid counts from 0, hence the - 1: a
        // position of 53 reads columns 53 to 57.
        c.setAgencia(primeira.mid(DefinePosicaoAgenciaRetorno() - 1, 5).trimmed());
        c.AgenciaDigito = primeira.mid(DefinePosicaoAgenciaDigitoRetorno() - 1, 1).trimmed();
        if (!DefineCodigoBeneficiarioRetorno().isEmpty()) {
            // These are columns 59 to 72, the span where GerarRegistroHeader240 writes BlocoConta.
            // In this case the account and its digit are left unchanged.
            c.CodigoCedente = primeira.mid(58, 14).trimmed();
        } else {
            c.setConta(primeira.mid(DefinePosicaoContaRetorno() - 1, 12).trimmed());
            c.ContaDigito = primeira.mid(DefinePosicaoContaDigitoRetorno() - 1, 1).trimmed();
        }
        c.TipoInscricao = lh.texto("TipoInscricao") == QLatin1String("1") ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
    }

    // The list is emptied only after the header checks, so a file refused by them leaves the
    // earlier titles in place.
    b.ListadeBoletos().Clear();
    // Points to the title opened by the latest T line. It stays null until the first one, so
    // detail lines that come before it are passed over.
    TZUDaTitulo* atual = nullptr;
    // The first and the last line are left out as file header and file trailer. A file of six
    // lines has indexes 1 to 4 visited, and one of a single line has none.
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        // Column 8 is the record type. Only 3 is a detail; batch headers and trailers carry 1 and
        // 5 there and are skipped.
        if (linha.mid(7, 1) != QLatin1String("3"))
            continue;
        if (linha.mid(13, 1) == QLatin1String("T")) {
            const CnabRecord::Read r = segT.read(linha);
            b.ErrosRetorno << r.errors;
            const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
            TZUDaTitulo& t = b.CriarTituloNaLista();
            atual = &t;
            t.SeuNumero = DefineSeuNumeroRetorno(linha);
            t.NumeroDocumento = DefineNumeroDocumentoRetorno(linha);
            t.Carteira = linha.mid(DefinePosicaoCarteiraRetorno() - 1, TamanhoCarteira);
            // A non-digit is that line's fault and leaves the characteristic as it is.
            switch (l.inteiro("CaracTitulo").value_or(0)) {
            case 1: t.CaracTitulo = TZUDaCaracTitulo::tcSimples; break;
            case 2: t.CaracTitulo = TZUDaCaracTitulo::tcVinculada; break;
            case 3: t.CaracTitulo = TZUDaCaracTitulo::tcCaucionada; break;
            case 4: t.CaracTitulo = TZUDaCaracTitulo::tcDescontada; break;
            case 5: t.CaracTitulo = TZUDaCaracTitulo::tcVendor; break;
            default: break;
            }
            t.setVencimento(l.data("Vencimento"));
            t.setValorDocumento(l.valor("ValorDocumento"));
            t.NossoNumero = DefineNossoNumeroRetorno(linha);
            t.ValorDespesaCobranca = l.valor("ValorDespesaCobranca");
            // A missing or unreadable occurrence is passed to CodOcorrenciaToTipo as 0. The type
            // has to be set before the rejection step below, which receives the title.
            t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(int(l.inteiro("Ocorrencia").value_or(0)));
            DefineRejeicaoComplementoRetorno(linha, t);
        } else if (atual) {
            const CnabRecord::Read r = segU.read(linha);
            b.ErrosRetorno << r.errors;
            const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
            TZUDaTitulo& t = *atual;
            t.ValorMoraJuros = l.valor("ValorMoraJuros");
            t.ValorDesconto = l.valor("ValorDesconto");
            t.ValorAbatimento = l.valor("ValorAbatimento");
            t.ValorIOF = l.valor("ValorIOF");
            t.ValorRecebido = l.valor("ValorRecebido");
            t.ValorOutrasDespesas = l.valor("ValorOutrasDespesas");
            t.ValorOutrosCreditos = l.valor("ValorOutrosCreditos");
            // Slashes are removed so that a date given as 05/03/2024 becomes 05032024. The
            // one-entry map then lets the same field reader parse it and report errors under this
            // line's number.
            const QString dataOcorrencia = QString(DefineDataOcorrencia(linha)).remove(QLatin1Char('/'));
            CnabValues datas{{QStringLiteral("DataOcorrencia"), dataOcorrencia}};
            const LeitorCamposCnab ld(datas, i + 1, b.ErrosRetorno);
            // Only a valid date is stored, so a blank or bad one leaves the title's date as it
            // was. The credit date follows the same rule.
            if (const QDate d = ld.data("DataOcorrencia"); d.isValid())
                t.DataOcorrencia = d;
            if (const QDate d = l.data("DataCredito"); d.isValid())
                t.DataCredito = d;
            DefineCanalLiquidacaoRetorno240(linha, t);
        }
    }
}

} // namespace kiv::finance::boleto
