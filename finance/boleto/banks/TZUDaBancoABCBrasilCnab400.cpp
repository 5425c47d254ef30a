// ABC Brasil CNAB 400: header, detail with its final-beneficiary, message and NF-e records
// (the trailer is the generic one), and the return reader.

#include "TZUDaBancoABCBrasil.h"

#include "TipoDocumentoCnab_p.h"
#include "Registros400_p.h"

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/DFeTexto.h"

#include <array>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using F = CnabFill;
using O = TZUDaTipoOcorrencia;
using platform::Decimal;

constexpr auto kHeader = cnab400::cabecalhoCobranca("246", "ABC BRASIL");
static_assert(checkCnabLayout(kHeader, 400).check == CnabLayoutCheck::Ok);

// Each entry gives a 1-based first column, a width, a fill rule, and then either the constant or
// the key that the writer looks up. The entries must join without gaps: {4, 14} ends at column 17,
// so the next one starts at 18. Widening a field therefore means moving every field after it, and
// the keys here must match those passed in GerarRegistroTransacao400.
constexpr std::array kDetalhe{
    CnabField{1, 1, F::NumericConst, "1"}, CnabField{2, 2, F::Numeric, "TipoInscricao"},
    CnabField{4, 14, F::ZeroText, "CNPJCPF"}, CnabField{18, 20, F::Alpha, "CodigoTransmissao"},
    CnabField{38, 25, F::Alpha, "SeuNumero"}, CnabField{63, 10, F::Numeric, "NossoNumero"},
    CnabField{73, 1, F::Numeric, "Digito"}, CnabField{74, 16, F::AlphaConst, ""},
    CnabField{90, 1, F::Numeric, "CodigoMulta"}, CnabField{91, 13, F::Numeric, "Multa"},
    CnabField{104, 2, F::Numeric, "ComMulta"}, CnabField{106, 2, F::AlphaConst, ""},
    CnabField{108, 1, F::Numeric, "Carteira"}, CnabField{109, 2, F::Numeric, "Ocorrencia"},
    CnabField{111, 10, F::Alpha, "NumeroDocumento"}, CnabField{121, 6, F::Numeric, "Vencimento"},
    CnabField{127, 13, F::Numeric, "Valor"}, CnabField{140, 3, F::NumericConst, "246"},
    CnabField{143, 5, F::NumericConst, "00000"}, CnabField{148, 2, F::Alpha, "Especie"},
    CnabField{150, 1, F::Alpha, "Aceite"}, CnabField{151, 6, F::Numeric, "DataDocumento"},
    CnabField{157, 2, F::Numeric, "Instrucao"}, CnabField{159, 2, F::NumericConst, "00"},
    CnabField{161, 13, F::Numeric, "Mora"}, CnabField{174, 6, F::Numeric, "DataDesconto"},
    CnabField{180, 13, F::Numeric, "Desconto"}, CnabField{193, 13, F::Numeric, "IOF"},
    CnabField{206, 13, F::Numeric, "Abatimento"}, CnabField{219, 2, F::Numeric, "TipoSacado"},
    CnabField{221, 14, F::ZeroText, "CNPJCPFSacado"}, CnabField{235, 30, F::Alpha, "NomeSacado"},
    CnabField{265, 10, F::AlphaConst, ""}, CnabField{275, 40, F::Alpha, "Endereco"},
    CnabField{315, 12, F::Alpha, "Bairro"}, CnabField{327, 8, F::Numeric, "CEP"},
    CnabField{335, 15, F::Alpha, "Cidade"}, CnabField{350, 2, F::Alpha, "UF"},
    CnabField{352, 30, F::BlankPadded, "Avalista"}, CnabField{382, 10, F::AlphaConst, ""},
    CnabField{392, 2, F::Numeric, "DiasProtesto"}, CnabField{394, 1, F::NumericConst, "0"},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
// Checked at compile time, so a column that is shifted, or a record that no longer comes to 400
// characters, stops the build instead of reaching a file.
static_assert(checkCnabLayout(kDetalhe, 400).check == CnabLayoutCheck::Ok);

// Record type 5 has no column for a name; the guarantor's name travels in the Avalista field of
// the detail that precedes it. Keys such as CNPJCPF and Endereco repeat those of the detail, but
// each layout is filled from its own set of values.
constexpr std::array kBeneficiarioFinal{
    CnabField{1, 1, F::NumericConst, "5"}, CnabField{2, 120, F::AlphaConst, ""},
    CnabField{122, 2, F::Numeric, "Tipo"}, CnabField{124, 14, F::ZeroText, "CNPJCPF"},
    CnabField{138, 40, F::Alpha, "Endereco"}, CnabField{178, 12, F::Alpha, "Bairro"},
    CnabField{190, 8, F::Numeric, "CEP"}, CnabField{198, 15, F::Alpha, "Cidade"},
    CnabField{213, 2, F::Alpha, "UF"}, CnabField{215, 180, F::AlphaConst, ""},
    CnabField{395, 6, F::Numeric, "Sequencial"},
};
static_assert(checkCnabLayout(kBeneficiarioFinal, 400).check == CnabLayoutCheck::Ok);

QString semAcentos(const QString& t) { return fiscal::RemoverAcentos(t); }

// Both separators are written even around empty parts: "Rua A", "10" and no complement give "Rua A
// 10 " with a trailing blank.
QString endereco(const QString& logradouro, const QString& numero, const QString& complemento)
{
    return semAcentos(logradouro) + QLatin1Char(' ') + numero + QLatin1Char(' ') + complemento;
}

QString ocorrenciaRemessa(TZUDaTipoOcorrencia tipo)
{
    switch (tipo) {
    case O::toRemessaBaixar: return QStringLiteral("02");
    case O::toRemessaConcederAbatimento: return QStringLiteral("04");
    case O::toRemessaCancelarAbatimento: return QStringLiteral("05");
    case O::toRemessaAlterarVencimento: return QStringLiteral("06");
    case O::toRemessaProtestar: return QStringLiteral("09");
    case O::toRemessaNaoProtestar: return QStringLiteral("10");
    case O::toRemessaSustarProtesto: return QStringLiteral("18");
    case O::toRemessaAlterarValorTitulo: return QStringLiteral("47");
    // Every type without a case above goes out as 01, so a new command has to get its own case or
    // it will be sent under that code.
    default: return QStringLiteral("01");
    }
}

QString especie(const QString& especieDoc)
{
    // The column holds two characters, so the longer abbreviations CHQ and OUT could not be
    // written as they are; CHQ becomes 03 and OUT becomes 99.
    static constexpr EspecieCodigo kEspecies[] = {{"DM", "01"}, {"NP", "02"}, {"CHQ", "03"}, {"LC", "04"}, {"RC", "05"},
                                                  {"AS", "08"}, {"DS", "12"}, {"CC", "31"}, {"OUT", "99"}};
    // Any other is written as given; a third character would be cut into another code.
    return codigoDaEspecie(kEspecies, especieDoc);
}

// An explicit day count wins over the dates. Without one, the result is the distance from due date
// to protest date: due on the 10th with protest on the 15th gives 5. If either date is invalid the
// result is 0, meaning no protest. It can be negative, and the caller has to refuse that.
int diasDeProtesto(const TZUDaTitulo& t)
{
    if (t.DiasDeProtesto() != 0)
        return t.DiasDeProtesto();
    return t.DataProtesto().isValid() && t.Vencimento().isValid() ? int(t.Vencimento().daysTo(t.DataProtesto())) : 0;
}

// The second code covers every value other than pFisica, not just companies. The codes are
// parameters because the same distinction is written as 01/02 for beneficiary and payer but as
// 03/04 for the guarantor.
QString pessoa(TZUDaPessoa p, const char* fisica, const char* outra)
{
    return QLatin1String(p == TZUDaPessoa::pFisica ? fisica : outra);
}

} // namespace

void TZUDaBancoABCBrasil::GerarRegistroHeader400(int, QStringList& remessa)
{
    // Built on the first call and reused afterwards, as in the other record writers here; it holds
    // only the layout, never data of a title.
    static const CnabRecord registro(QStringLiteral("header 400 ABC Brasil"), kHeader, 400);
    const TZUDaBoleto& b = boleto();
    const TZUDaCedente& c = b.Cedente();
    remessa << cnab400::escreverCabecalhoCobranca(registro, b, c.CodigoTransmissao);
}

// Appends the detail and then its optional companion records. Each record written here takes its
// sequence number from the size of remessa plus one, so the list must hold exactly one entry per
// line already written: with only the header in it, the detail becomes number 2.
void TZUDaBancoABCBrasil::GerarRegistroTransacao400(const TZUDaTitulo& t, QStringList& remessa)
{
    static const CnabRecord registro(QStringLiteral("detalhe 400 ABC Brasil"), kDetalhe, 400);
    const TZUDaCedente& c = cedente();
    const TZUDaSacado& s = t.Sacado;
    const TZUDaSacadoAvalista& g = s.SacadoAvalista;
    // The guarantor counts as present only when its document is filled. That one test decides
    // whose document goes in columns 2 to 17 of the detail, and MontarRegistroBeneficiarioFinal400
    // repeats it, so the two must change together.
    const bool avalista = !g.CNPJCPF.isEmpty();
    // A fixed fine is an amount, written in cents like every other amount.
    QString codigoMulta = QStringLiteral("0");
    QString multa = QStringLiteral("0");
    // With this flag set, PercentualMulta holds a money amount despite its name. The flag is
    // tested first, so such an amount is never written as a percentage.
    if (t.MultaValorFixo) {
        codigoMulta = QStringLiteral("1");
        multa = escalado(t.PercentualMulta);
    } else if (t.PercentualMulta > 0) {
        codigoMulta = QStringLiteral("2");
        // A percentage uses a scale of 4 instead of the default used for amounts; code 2 in
        // CodigoMulta tells the two readings of the same 13 columns apart.
        multa = escalado(t.PercentualMulta, 4);
    }
    // Comparing as a number makes "4" and "04" equal. Wallets 4 and 110 are sent as 4, 6 and 121
    // as 6, and anything else, including text that is not a number, as 0.
    const qlonglong numeroCarteira = platform::longOrZero(t.Carteira);
    const QString carteira = numeroCarteira == 4 || numeroCarteira == 110 ? QStringLiteral("4")
        : numeroCarteira == 6 || numeroCarteira == 121                    ? QStringLiteral("6")
                                                                          : QStringLiteral("0");
    const int protesto = diasDeProtesto(t);
    // Happens when the protest date precedes the due date, for example the 8th against the 10th,
    // which gives -2. The exception comes before the first append, so a refused title leaves no
    // lines in remessa.
    if (protesto < 0)
        throw EZUDaBoleto(QStringLiteral("Dias de protesto \"%1\" não pode ser negativo").arg(protesto));
    // Some values depend on others computed above. ComMulta follows the digits in multa, so a fine
    // that comes to zero is flagged 00, and Instrucao is 00 only when there are protest days,
    // otherwise 10. The sequence number is evaluated before the line is appended, hence the plus
    // one.
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("TipoInscricao"), avalista ? pessoa(g.Pessoa, "03", "04") : pessoa(c.TipoInscricao, "01", "02")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(avalista ? g.CNPJCPF : c.CNPJCPF())},
        {QStringLiteral("CodigoTransmissao"), c.CodigoTransmissao},
        {QStringLiteral("SeuNumero"), t.SeuNumero},
        {QStringLiteral("NossoNumero"), t.NossoNumero},
        {QStringLiteral("Digito"), CalcularDigitoVerificador(t)},
        {QStringLiteral("CodigoMulta"), codigoMulta},
        {QStringLiteral("Multa"), multa},
        {QStringLiteral("ComMulta"), multa.toLongLong() > 0 ? QStringLiteral("01") : QStringLiteral("00")},
        {QStringLiteral("Carteira"), carteira},
        {QStringLiteral("Ocorrencia"), ocorrenciaRemessa(t.OcorrenciaOriginal.Tipo)},
        {QStringLiteral("NumeroDocumento"), t.NumeroDocumento},
        {QStringLiteral("Vencimento"), ddmmaa(t.Vencimento())},
        {QStringLiteral("Valor"), centavos(t.ValorDocumento())},
        {QStringLiteral("Especie"), especie(t.EspecieDoc)},
        {QStringLiteral("Aceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N")},
        {QStringLiteral("DataDocumento"), ddmmaa(t.DataDocumento)},
        {QStringLiteral("Instrucao"), protesto > 0 ? QStringLiteral("00") : QStringLiteral("10")},
        {QStringLiteral("Mora"), escalado(t.ValorMoraJuros)},
        {QStringLiteral("DataDesconto"), ddmmaa(t.DataDesconto)},
        {QStringLiteral("Desconto"), centavos(t.ValorDesconto)},
        {QStringLiteral("IOF"), centavos(t.ValorIOF)},
        {QStringLiteral("Abatimento"), centavos(t.ValorAbatimento)},
        {QStringLiteral("TipoSacado"), pessoa(s.Pessoa, "01", "02")},
        {QStringLiteral("CNPJCPFSacado"), letrasEDigitos(s.CNPJCPF)},
        {QStringLiteral("NomeSacado"), semAcentos(s.NomeSacado)},
        {QStringLiteral("Endereco"), endereco(s.Logradouro, s.Numero, s.Complemento)},
        {QStringLiteral("Bairro"), semAcentos(s.Bairro)},
        {QStringLiteral("CEP"), digitosDe(s.CEP)},
        {QStringLiteral("Cidade"), semAcentos(s.Cidade)},
        {QStringLiteral("UF"), semAcentos(s.UF)},
        {QStringLiteral("Avalista"), g.NomeAvalista},
        {QStringLiteral("DiasProtesto"), QString::number(protesto)},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
    // These calls must stay after the detail, since the records belong to the title just written
    // and their numbers continue from it. A record that is skipped uses up no number.
    MontarRegistroBeneficiarioFinal400(t, remessa);
    MontarRegistroMensagem400(t, remessa);
    if (t.ListaDadosNFe.Count() > 0)
        GerarRegistrosNFe(t, remessa);
}

void TZUDaBancoABCBrasil::MontarRegistroBeneficiarioFinal400(const TZUDaTitulo& t, QStringList& remessa) const
{
    static const CnabRecord registro(QStringLiteral("beneficiário final 400 ABC Brasil"), kBeneficiarioFinal, 400);
    const TZUDaSacadoAvalista& g = t.Sacado.SacadoAvalista;
    if (g.CNPJCPF.isEmpty())
        return;
    remessa << maiusculasAscii(registro.write({
        {QStringLiteral("Tipo"), pessoa(g.Pessoa, "03", "04")},
        {QStringLiteral("CNPJCPF"), letrasEDigitos(g.CNPJCPF)},
        {QStringLiteral("Endereco"), endereco(g.Logradouro, g.Numero, g.Complemento)},
        {QStringLiteral("Bairro"), semAcentos(g.Bairro)},
        {QStringLiteral("CEP"), digitosDe(g.CEP)},
        {QStringLiteral("Cidade"), semAcentos(g.Cidade)},
        {QStringLiteral("UF"), semAcentos(g.UF)},
        {QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)},
    }));
}

void TZUDaBancoABCBrasil::MontarRegistroMensagem400(const TZUDaTitulo& t, QStringList& remessa) const
{
    static const CnabRecord registro(QStringLiteral("mensagem 400 ABC Brasil"), cnab400::kMensagem, 400);
    // Joining the lines tests for text rather than for entries: an Informativo made only of empty
    // strings counts as empty and gives way to Mensagem. The two sources are never mixed.
    const QStringList& linhas = t.Informativo.join(QString()).isEmpty() ? t.Mensagem : t.Informativo;
    if (linhas.join(QString()).isEmpty())
        return;
    CnabValues v{{QStringLiteral("Sequencial"), QString::number(remessa.size() + 1)}};
    // Fills Linha1 to Linha5. value() returns an empty string past the end of the list, so two
    // lines leave the last three keys empty, while a sixth line and any after it are dropped.
    for (int i = 0; i < 5; ++i)
        v.insert(QStringLiteral("Linha%1").arg(i + 1), semAcentos(linhas.value(i)));
    remessa << maiusculasAscii(registro.write(v));
}

void TZUDaBancoABCBrasil::GerarRegistrosNFe(const TZUDaTitulo& t, QStringList& remessa) const
{
    static const CnabRecord registro(QStringLiteral("NF-e 400 ABC Brasil"), cnab400::kNFe, 400);
    // The function argument lets the shared writer adapt each key to a bank; here the key goes out
    // unchanged. The writer receives remessa itself and appends to it.
    cnab400::gravarNFes(registro, t.ListaDadosNFe, [](const QString& chave) { return chave; }, remessa);
}

// Validates the bank and the beneficiary first, then rebuilds the title list with one title per
// type 1 line. Both exceptions are thrown before the list is cleared, so a refused file leaves the
// earlier titles in place, although DataArquivo is already replaced when the beneficiary check
// fails.
void TZUDaBancoABCBrasil::LerRetorno400(const QStringList& retorno)
{
    TZUDaBoleto& b = boleto();
    TZUDaCedente& c = b.Cedente();
    bool ok = false;
    // The empty test must come first because at(0) needs a line to exist. The ok flag catches text
    // that is not a number, which toInt would otherwise report as 0. Offset 76 is column 77.
    if (retorno.isEmpty() || retorno.at(0).mid(76, 3).toInt(&ok) != Numero || !ok)
        throw EZUDaBoleto(QStringLiteral("%1não é um arquivo de retorno do %2").arg(b.NomeArqRetorno, Nome));
    const QString& h = retorno.at(0);
    const CnabValues cabecalho{{QStringLiteral("Data"), h.mid(94, 6)}};
    const LeitorCamposCnab lh(cabecalho, 1, b.ErrosRetorno);
    b.DataArquivo = lh.data("Data");
    // The beneficiary of the first detail; a file of a header and a trailer has none to check.
    QString detalhe;
    // The last line is left out as the trailer, and the search stops at the first type 1 line.
    for (int i = 1; i < retorno.size() - 1 && detalhe.isEmpty(); ++i)
        if (retorno.at(i).startsWith(QLatin1Char('1')))
            detalhe = retorno.at(i);
    if (!detalhe.isEmpty()) {
        const QString codigo = detalhe.mid(17, 20);
        // When the beneficiary is taken from the file, the comparison below passes by
        // construction, because the code has just been copied from it. Otherwise the configured
        // CodigoCedente has to match.
        if (b.LeCedenteRetorno) {
            c.Nome = h.mid(46, 30).trimmed();
            c.setCNPJCPF(detalhe.mid(3, 14).trimmed());
            c.CodigoCedente = codigo.trimmed();
            c.TipoInscricao = platform::longOrZero(detalhe.mid(1, 2)) == 1 ? TZUDaPessoa::pFisica : TZUDaPessoa::pJuridica;
        }
        // Both sides are trimmed because the file pads the code to 20 columns.
        if (c.CodigoCedente.trimmed() != codigo.trimmed())
            throw EZUDaBoleto(QStringLiteral("O Código de cedente do arquivo %1 não é o mesmo do componente %2.").arg(codigo, c.CodigoCedente));
    }
    b.ListadeBoletos().Clear();
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        // Counts from 1, so errors point to the line as seen in a text editor.
        const int numeroLinha = i + 1;
        // Takes 1-based columns, unlike the direct mid() calls below, where offset 37 means column
        // 38. Padding keeps every field at full width on a short line: column 109 of a
        // 50-character line comes back as two blanks.
        const auto campo = [&linha](int pos, int tam) { return linha.mid(pos - 1, tam).leftJustified(tam, QLatin1Char(' ')); };
        const CnabValues v{
            {QStringLiteral("Ocorrencia"), campo(109, 2)}, {QStringLiteral("DataOcorrencia"), campo(111, 6)},
            {QStringLiteral("Especie"), campo(174, 2)}, {QStringLiteral("Carac"), campo(108, 1)},
            {QStringLiteral("Vencimento"), campo(147, 6)}, {QStringLiteral("ValorDocumento"), campo(153, 13)},
            {QStringLiteral("Despesa"), campo(176, 13)}, {QStringLiteral("IOF"), campo(215, 13)},
            {QStringLiteral("Abatimento"), campo(228, 13)}, {QStringLiteral("Desconto"), campo(241, 13)},
            {QStringLiteral("Recebido"), campo(254, 13)}, {QStringLiteral("Mora"), campo(267, 13)},
            {QStringLiteral("DataCredito"), campo(386, 6)},
        };
        const LeitorCamposCnab l(v, numeroLinha, b.ErrosRetorno);
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.SeuNumero = linha.mid(37, 25);
        t.NossoNumero = esquerda(l.digitos(linha.mid(62, TamanhoMaximoNossoNum), "NossoNumero"), TamanhoMaximoNossoNum);
        t.setCarteira(linha.mid(82, 3));
        t.NumeroDocumento = linha.mid(116, 10);
        // Has to be set before the reasons are read, since the same reason code is described
        // according to the occurrence type.
        t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(l.codigo("Ocorrencia"));
        const O tipo = t.OcorrenciaOriginal.Tipo;
        if (tipo == O::toRetornoBaixaRejeitada || tipo == O::toRetornoInstrucaoRejeitada || tipo == O::toRetornoRegistroRecusado) {
            // Three two-character codes sit at columns 378, 380 and 382, with 00 marking an unused
            // slot: "030000" yields only reason 03. Code and description are appended together, so
            // the same index in both lists refers to one reason.
            for (int p = 378; p <= 382; p += 2) {
                const QString motivo = campo(p, 2);
                if (motivo == QLatin1String("00"))
                    continue;
                t.MotivoRejeicaoComando << motivo;
                t.DescricaoMotivoRejeicaoComando << CodMotivoRejeicaoToDescricao(tipo, motivo);
            }
        }
        t.DataOcorrencia = l.data("DataOcorrencia");
        // An empty result leaves the EspecieDoc of the new title untouched.
        if (const QString especie = especieDoRetorno(l.inteiro("Especie"), "OUT"); !especie.isEmpty())
            t.EspecieDoc = especie;
        switch (l.codigo("Carac")) {
        case 1: t.CaracTitulo = TZUDaCaracTitulo::tcSimples; break;
        case 2: t.CaracTitulo = TZUDaCaracTitulo::tcVinculada; break;
        case 3: t.CaracTitulo = TZUDaCaracTitulo::tcCaucionada; break;
        case 4: t.CaracTitulo = TZUDaCaracTitulo::tcDescontada; break;
        default: break;
        }
        // An invalid date does not overwrite the title's due date. DataCredito below follows the
        // same rule, whereas DataOcorrencia is assigned whatever the reader returns.
        if (const QDate d = l.data("Vencimento"); d.isValid())
            t.setVencimento(d);
        t.setValorDocumento(l.valor("ValorDocumento"));
        t.ValorDespesaCobranca = l.valor("Despesa");
        t.ValorIOF = l.valor("IOF");
        t.ValorAbatimento = l.valor("Abatimento");
        t.ValorDesconto = l.valor("Desconto");
        t.ValorRecebido = l.valor("Recebido");
        t.ValorMoraJuros = l.valor("Mora");
        if (const QDate d = l.data("DataCredito"); d.isValid())
            t.DataCredito = d;
    }
}

} // namespace kiv::finance::boleto
