// Banco Bocom BBM: code and reason tables, the CNAB 400 header and the fields of its detail. The
// rest of the detail, the message and type 7 records, the digit and the return reader are Bradesco's.

#include "TZUDaBancoBocomBBM.h"

#include "CabecalhoRemessaMX.h"
#include "LayoutBradesco.h"

#include "finance/boleto/TabelaOcorrencias_p.h"
#include "finance/boleto/TextoCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <algorithm>
#include <array>
#include <span>

namespace kiv::finance::boleto {

namespace {

using namespace cnab;
using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Return codes in both directions: the file's code to its type and back. Each code and each type
// appears once, so the two searches agree.
constexpr CodigoTipo kRetorno[] = {
    {2, O::toRetornoRegistroConfirmado}, {3, O::toRetornoRegistroRecusado}, {6, O::toRetornoLiquidado},
    {9, O::toRetornoBaixadoViaArquivo}, {10, O::toRetornoBaixadoInstAgencia}, {15, O::toRetornoLiquidadoEmCartorio},
    {17, O::toRetornoLiquidadoAposBaixaOuNaoRegistro}, {24, O::toRetornoEntradaRejeitaCEPIrregular},
    {27, O::toRetornoBaixaRejeitada}, {28, O::toRetornoDebitoTarifas}, {29, O::toRetornoOcorrenciasDoSacado},
    {30, O::toRetornoAlteracaoOutrosDadosRejeitada}, {32, O::toRetornoInstrucaoRejeitada},
    {35, O::toRetornoDesagendamentoDebitoAutomatico},
};
// Holds the same codes as kRetorno. A code added there without a text here would come out with an
// empty description.
constexpr Texto kTextos[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {6, "06-Liquidação Normal"},
    {9, "09-Baixado Automaticamente via Arquivo"},
    {10, "10-Baixado Conforme Instruções da Agência"},
    {15, "15-Liquidação em Cartório"},
    {17, "17-Liquidação após baixa ou Título não registrado"},
    {24, "24-Entrada Rejeitada por CEP Irregular"},
    {27, "27-Baixa Rejeitada"},
    {28, "28-Débito de tarifas/custas"},
    {29, "29-Ocorrências do Pagador"},
    {30, "30-Alteração de Outros Dados Rejeitados"},
    {32, "32-Instrução Rejeitada"},
    {35, "35-Desagendamento do débito automático"},
};
// Codes sent to the bank, searched by type, so the order of the rows does not matter. Code 1 is
// absent because it is what TipoOcorrenciaToCodRemessa gives for a type not listed.
constexpr CodigoTipo kMovimento[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {9, O::toRemessaProtestar}, {18, O::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, O::toRemessaCancelarInstrucaoProtesto}, {8, O::toRemessaAlterarNumeroControle}, {31, O::toRemessaOutrasOcorrencias},
    {7, O::toRemessaAlterarControleParticipante}, {23, O::toRemessaTransferenciaCarteira},
    {24, O::toRemessaDevTransferenciaCarteira}, {3, O::toRemessaProtestoFinsFalimentares}, {20, O::toRemessaAlterarValorTitulo},
};

// The reasons the bank gives under each kind, mostly in Bradesco's words.
constexpr int kOutrosDados[] = {1, 4, 5, 8, 15, 16, 17, 18, 24, 26, 27, 28, 29, 30, 31, 32, 33,
                                34, 38, 39, 40, 42, 46, 48, 53, 54, 57, 58, 60, 79, 80, 85, 88, 91};
// Zero counts as a reason only where a list names it: "00" is accepted here, but under a rejected
// write-off, whose list lacks 0, it is reported among the other reasons.
constexpr int kInstAgencia[] = {0, 14, 15, 16, 20};
constexpr int kViaArquivo[] = {0, 10};
constexpr int kBaixaRejeitada[] = {4, 7, 8, 10, 15, 40, 42, 60, 77, 85};
constexpr int kComandoRecusado[] = {1,  2,  4,  5,  7,  8,  10, 15, 16, 17, 18, 20, 21, 22, 24, 28, 29, 30, 31, 33,
                                    34, 36, 38, 39, 40, 41, 42, 45, 46, 47, 48, 50, 53, 60, 85, 86, 94, 97, 98, 99};
constexpr int kDesagendamento[] = {81, 82, 83, 84};
constexpr int kCep[] = {48};
constexpr int kLiquidado[] = {0, 15, 42};
// Serves two kinds in kGrupos, settlement at the notary and settlement after write-off, so an edit
// changes both.
constexpr int kLiquidadoCartorio[] = {0, 15};
constexpr int kSacado[] = {78, 116};
constexpr int kConfirmado[] = {0,  1,  4,  15, 17, 21, 24, 38, 39, 43, 45, 46, 47, 48, 50,
                               53, 54, 67, 68, 69, 70, 71, 72, 73, 75, 76, 86, 89, 90};
constexpr int kRecusado[] = {2,  3,  4,  5,  7,  8,  9,  10, 13, 16, 18, 20, 21, 22, 24, 28, 38,
                             44, 45, 46, 47, 48, 50, 63, 65, 66, 68, 69, 70, 71, 72, 73, 74, 75};

// Codes 2 to 107 without 7, 9, 10 and 11: 106 less 4 is the 102 of the array. The size must follow
// the condition. One code too many fails to compile, while one too few leaves a trailing 0 that
// listado would then accept as a reason.
constexpr auto kTarifas = [] {
    std::array<int, 102> codigos{};
    int n = 0;
    for (int c = 2; c <= 107; ++c)
        if (c <= 6 || c == 8 || c >= 12)
            codigos[size_t(n++)] = c;
    return codigos;
}();

// The bank's own words where they differ from Bradesco's.
constexpr Texto kBaixaRejeitadaTextos[] = {{7, "07-Agencia/Conta/Digito invalidos"}};
// A code worded here must also be in the list of its kind, because CodMotivoRejeicaoToDescricao
// consults the list first and would not reach the text.
constexpr Texto kComandoRecusadoTextos[] = {
    {97, "97-Instrução não permitida título negativado"},
    {98, "98-Inclusão bloqueada face a determinação judicial"},
    {99, "99-Telefone beneficiário não informado / inconsistente"}};
constexpr Texto kConfirmadoTextos[] = {{0, "00-Ocorrencia aceita"}, {54, "54-Beneficiário Final não informado"},
                                       {76, "76-Banco aguarda cópia autenticada do documento"}};
constexpr Texto kRecusadoTextos[] = {{9, "Nosso numero duplicado"}};

// One row per kind: the type, the reasons accepted under it, and the bank's own words, empty where
// it has none. A kind without a row has its reasons reported as other reasons.
constexpr layoutbradesco::GrupoMotivos kGrupos[] = {
    {O::toRetornoAlteracaoOutrosDadosRejeitada, kOutrosDados, {}}, {O::toRetornoBaixadoInstAgencia, kInstAgencia, {}},
    {O::toRetornoBaixadoViaArquivo, kViaArquivo, {}}, {O::toRetornoBaixaRejeitada, kBaixaRejeitada, kBaixaRejeitadaTextos},
    {O::toRetornoComandoRecusado, kComandoRecusado, kComandoRecusadoTextos}, {O::toRetornoDebitoTarifas, kTarifas, {}},
    {O::toRetornoDesagendamentoDebitoAutomatico, kDesagendamento, {}}, {O::toRetornoEntradaRejeitaCEPIrregular, kCep, {}},
    {O::toRetornoLiquidado, kLiquidado, {}}, {O::toRetornoLiquidadoAposBaixaOuNaoRegistro, kLiquidadoCartorio, {}},
    {O::toRetornoLiquidadoEmCartorio, kLiquidadoCartorio, {}}, {O::toRetornoOcorrenciasDoSacado, kSacado, {}},
    {O::toRetornoRegistroConfirmado, kConfirmado, kConfirmadoTextos}, {O::toRetornoRegistroRecusado, kRecusado, kRecusadoTextos},
};

bool listado(O tipo, int codigo)
{
    // The search ends at the first row of the type, so a second row for the same type would not be
    // read.
    for (const layoutbradesco::GrupoMotivos& g : kGrupos)
        if (g.tipo == tipo)
            return std::find(g.codigos.begin(), g.codigos.end(), codigo) != g.codigos.end();
    return false;
}

} // namespace

TZUDaBancoBocomBBM::TZUDaBancoBocomBBM(TZUDaBanco* banco)
    : TZUDaBancoBradesco(banco)
{
    // Set in the body, after Bradesco's constructor has run, so these values replace whatever it
    // left. Numero is also what the header writes as the bank, and the detail repeats 237 as a
    // literal at position 63; the two have to stay equal.
    NumeroCorrespondente = 107;
    Numero = 237;
    DensidadeGravacao = QStringLiteral("01600000");
    OrientacoesBanco = QStringList{QStringLiteral("Crédito cedido ao BANCO BOCOM BBM S/A. Pagamento somente por este boleto.")};
}

TZUDaTipoOcorrencia TZUDaBancoBocomBBM::CodOcorrenciaToTipo(int codOcorrencia) const
{
    // The empty second table means there is no correspondent's list to fall back on.
    return tipoRetorno(kRetorno, {}, codOcorrencia);
}

QString TZUDaBancoBocomBBM::TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const
{
    const CodigoTipo* e = porTipo(kRetorno, tipo);
    // An unknown type gives an empty string here, not the default code that the remittance uses.
    return e ? esquerda(QString::number(e->codigo), 2) : QString();
}

QString TZUDaBancoBocomBBM::TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const
{
    const QString codigo = TipoOcorrenciaToCod(tipo);
    // The empty code is tested first because toInt would turn it into 0 and search for that.
    const char* t = codigo.isEmpty() ? nullptr : textoDe(kTextos, codigo.toInt());
    return t ? QString::fromUtf8(t) : QString();
}

QString TZUDaBancoBocomBBM::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    // Under a normal settlement, which lists 0, 15 and 42, "15" passes on to the wording while
    // "16" becomes "16 - Outros Motivos". A reason with letters fails the conversion and takes the
    // same way out.
    bool ok = false;
    const int codigo = codMotivo.trimmed().toInt(&ok);
    // What the table does not list keeps the code as the file gave it.
    if (!ok || !listado(tipo, codigo))
        return codMotivo + QStringLiteral(" - Outros Motivos");
    return layoutbradesco::motivo(kGrupos, tipo, codigo);
}

QString TZUDaBancoBocomBBM::TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const
{
    // A type missing from the table is sent as code 1, so a new kind of request needs its row in
    // kMovimento or it goes out under that code.
    const CodigoTipo* e = porTipo(kMovimento, tipo);
    return esquerda(QString::number(e ? e->codigo : 1), 2);
}

void TZUDaBancoBocomBBM::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    const TZUDaBoleto& b = boleto();
    // The file goes in the name of the first title's guarantor when it has one.
    QString nome = b.Cedente().Nome;
    // The count is tested before the first title is touched, so an empty list keeps the
    // beneficiary's name. Guarantors of later titles have no say, as the file has a single header.
    if (b.ListadeBoletos().Count() > 0 && !b.ListadeBoletos().Objects(0).Sacado.SacadoAvalista.NomeAvalista.isEmpty())
        nome = b.ListadeBoletos().Objects(0).Sacado.SacadoAvalista.NomeAvalista;
    // A date set on the boleto wins; otherwise the boleto's own clock gives the day.
    const QDate data = b.DataArquivo.isValid() ? b.DataArquivo : b.Relogio().date();
    // The values go by position, so their order matters. Nome, the member, and nome, the local
    // chosen above, differ only in the capital letter and are not interchangeable.
    remessa << layoutbradesco::cabecalhoMX({b.Cedente().CodigoCedente, nome, QString::number(Numero), Nome, data, numeroRemessa});
}

QString TZUDaBancoBocomBBM::GerarRegistroHeader240(int)
{
    // Refuses outright; without this override a call would reach the inherited 240 header.
    throw EZUDaBoleto(QStringLiteral("Não permitido para o layout deste banco."));
}

void TZUDaBancoBocomBBM::LerRetorno240(const QStringList&)
{
    // The same refusal for reading, before any line is looked at.
    throw EZUDaBoleto(QStringLiteral("Não permitido para o layout deste banco."));
}

QString TZUDaBancoBocomBBM::MontarRegistroTransacao400(const TZUDaTitulo& t, const QStringList& remessa) const
{
    // Bradesco's detail with this bank's own fields over it. An NF-e key has no place in a 400
    // record: the bank refuses a longer line.
    QString linha = TZUDaBancoBradesco::MontarRegistroTransacao400(t, remessa);
    // Overwrites a stretch of the line, with positions counted from 1 as in the bank's layout. The
    // value is padded with blanks or cut to the exact width, so the columns after it stay in
    // place: "237" at 63 covers indexes 62 to 64.
    const auto em = [&linha](int posicao, int largura, const QString& valor) {
        linha.replace(posicao - 1, largura, maiusculasAscii(valor.leftJustified(largura, QLatin1Char(' '), true)));
    };
    const TZUDaSacado& s = t.Sacado;
    // The two numbers stand in for each other. This field prefers SeuNumero and the one at 111
    // prefers NumeroDocumento, so a title with just one of them shows it in both places.
    em(38, 25, t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero);
    em(63, 3, QStringLiteral("237"));
    // An N and 14 blanks, which also wipe what Bradesco's detail had written up to position 108.
    em(94, 15, QStringLiteral("N"));
    em(111, 10, t.NumeroDocumento.isEmpty() ? t.SeuNumero : t.NumeroDocumento);
    em(161, 13, exato(escalado(t.ValorMoraJuros), 13, "Juros"));
    em(327, 8, s.CEP);
    // Covers 335 to 394, stopping just before position 395. The document takes 15 and the gap 2,
    // which leaves 43 for the guarantor's name; a longer name is cut by em.
    em(335, 60, exato(letrasEDigitos(s.SacadoAvalista.CNPJCPF), 15, "CNPJ/CPF do avalista") + QStringLiteral("  ") + s.SacadoAvalista.NomeAvalista);
    return linha;
}

QString TZUDaBancoBocomBBM::MontaInstrucoesCNAB400(const TZUDaTitulo& t, int nRegistro) const
{
    // Lines 2 to 5 have a place; a sixth would be lost without a word.
    if (t.Mensagem.size() > 5)
        throw EZUDaBoleto(QStringLiteral("Mensagem com %1 linhas: o registro leva da 2ª à 5ª").arg(t.Mensagem.size()));
    // Reached with five lines or fewer; the record itself is then Bradesco's, unchanged.
    return TZUDaBancoBradesco::MontaInstrucoesCNAB400(t, nRegistro);
}

} // namespace kiv::finance::boleto
