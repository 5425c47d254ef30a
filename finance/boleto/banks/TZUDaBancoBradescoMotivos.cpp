// Bradesco: the reasons a return gives for each occurrence, as the bank words them.

#include "finance/boleto/BoletoEnums.h"

#include <QString>

#include <span>

namespace kiv::finance::boleto::bradesco {

namespace {

using O = TZUDaTipoOcorrencia;

// One reason the bank may give: the code to match and the words to return for it. Both members
// point to string literals, which live as long as the program, so the tables below can be
// constexpr and nothing in them has to be freed.
struct Motivo {
    // Must be stored in exactly the form motivo builds for its search key: numbers padded to two
    // digits, letters in capitals. An entry written as "8" or "p8" would never be found, since
    // those inputs are searched as "08" and "P8".
    const char* codigo; // two digits (three from 100), or the bank's letter code
    // UTF-8 text that motivo returns whole, so what stands here is what the caller receives. The
    // number at its start takes no part in the search, and the code cannot be recovered from it:
    // some texts have none, and the one for 77 in kBaixaRejeitada starts with 70.
    const char* texto;
};

// Shared by three rows of kGrupos: abatement cancelled, abatement granted and due date changed. P8
// is the only reason listed for them, so a numeric code that arrives with one of these
// occurrences, say "04", comes back as "04 - Outros Motivos".
constexpr Motivo kQrCodeAlterado[] = {
    {"P8", "P8-Alteração não Permitida - QR CODE Pago ou Cancelado"},
};

// Reasons for a refused change of other title data. The ascending order only helps the reader,
// because motivo compares the entries one by one. A gap is a code with no text under this
// occurrence: "07" gives "07 - Outros Motivos" here, although kComandoRecusado has a text for it.
constexpr Motivo kOutrosDadosRejeitados[] = {
    {"01", "01-Código do Banco inválido"},
    {"04", "04-Código de ocorrência não permitido para a carteira"},
    {"05", "05-Código da ocorrência não numérico"},
    {"08", "08-Nosso número inválido"},
    {"15", "15-Característica da cobrança incompatível"},
    {"16", "16-Data de vencimento inválida"},
    {"17", "17-Data de vencimento anterior à data de emissão"},
    {"18", "18-Vencimento fora do prazo de operação"},
    {"24", "24-Data de emissão inválida"},
    {"26", "26-Código de juros de mora inválido"},
    {"27", "27-Valor/taxa de juros de mora inválido"},
    {"28", "28-Código de desconto inválido"},
    {"29", "29-Valor do desconto maior/igual ao valor do título"},
    {"30", "30-Desconto a conceder não confere"},
    {"31", "31-Concessão de desconto já existente"},
    {"32", "32-Valor do IOF inválido"},
    {"33", "33-Valor do abatimento inválido"},
    {"34", "34-Valor do abatimento maior/igual ao valor do título"},
    {"38", "38-Prazo para protesto/negativação inválido"},
    {"39", "39-Pedido de protesto/negativação não permitido para o título"},
    {"40", "40-Título com ordem/pedido de protesto/negativação emitido"},
    {"42", "42-Código para baixa/devolução inválido"},
    {"46", "46-Tipo/número de inscrição do pagador inválidos"},
    {"48", "48-CEP inválido"},
    {"53", "53-Tipo/número de inscrição do pagador/avalista inválidos"},
    {"54", "54-Pagador/avalista não informado"},
    {"57", "57-Código da multa inválido"},
    {"58", "58-Data da multa inválida"},
    {"60", "60-Movimento para título não cadastrado"},
    {"79", "79-Data de juros de mora inválida"},
    {"80", "80-Data do desconto inválida"},
    {"85", "85-Título com pagamento vinculado"},
    {"88", "88-E-mail do pagador não lido no prazo de 5 dias"},
    {"91", "91-E-mail do pagador não recebido"},
};

// Shows why a code means nothing without its occurrence: 15 is an excluded title here,
// incompatible collection data in kOutrosDadosRejeitados and payment by cheque in kLiquidado. If
// the tables were merged, one of these texts would hide the others.
constexpr Motivo kBaixadoInstAgencia[] = {
    {"00", "00-Baixado conforme instruções da agência"},
    {"14", "14-Título protestado"},
    {"15", "15-Título excluído"},
    {"16", "16-Título baixado pelo banco por decurso de prazo"},
    {"20", "20-Titulo baixado e transferido para desconto"},
};

// For a write-off requested by file, 00 is plain acceptance and 10 says that the client ordered
// it. In kBaixaRejeitada the same 10 is an invalid portfolio, so entries must not be moved between
// the two tables.
constexpr Motivo kBaixadoViaArquivo[] = {
    {"00", "00-Ocorrencia aceita"},
    {"10", "10=Baixa comandada pelo cliente"},
};

// The bank's own manual gives code 77 the text of its old code 70.
constexpr Motivo kBaixaRejeitada[] = {
    {"04", "04-Código de ocorrência não permitido para a carteira"},
    {"07", "07-Agência/conta/dígito inválidos"},
    {"08", "08-Nosso número inválido"},
    {"10", "10-Carteira inválida"},
    {"15", "15-Carteira/agência/conta/nosso número inválidos"},
    {"40", "40-Título com ordem de protesto emitido"},
    {"42", "42-Código para baixa/devolução via telebradesco inválido"},
    {"60", "60-Movimento para título não cadastrado"},
    {"77", "70-Transferencia para desconto nao permitido para a carteira"},
    {"85", "85-Título com pagamento vinculado"},
};

// Reasons for a refused instruction. Many codes also stand in kOutrosDadosRejeitados, some in
// other words, such as 31; others, such as 02, 20 and 94, are listed here but not there. Nothing
// links the tables, so a text changed in one has to be compared with the other by hand.
constexpr Motivo kComandoRecusado[] = {
    {"01", "01-Código do Banco inválido"},
    {"02", "02-Código do registro detalhe inválido"},
    {"04", "04-Código de ocorrência não permitido para a carteira"},
    {"05", "05-Código de ocorrência não numérico"},
    {"07", "07-Agência/conta/dígito inválidos"},
    {"08", "08-Nosso número inválido"},
    {"10", "10-Carteira inválida"},
    {"15", "15-Características da cobrança incompatíveis"},
    {"16", "16-Data de vencimento inválida"},
    {"17", "17-Data de vencimento anterior à data de emissão"},
    {"18", "18-Vencimento fora do prazo de operação"},
    {"20", "20-Valor do título inválido"},
    {"21", "21-Espécie do título inválida"},
    {"22", "22-Espécie não permitida para a carteira"},
    {"24", "24-Data de emissão inválida"},
    {"28", "28-Código de desconto via telebradesco inválido"},
    {"29", "29-Valor do desconto maior/igual ao valor do título"},
    {"30", "30-Desconto a conceder não confere"},
    {"31", "31-Concessão de desconto - já existe desconto anterior"},
    {"33", "33-Valor do abatimento inválido"},
    {"34", "34-Valor do abatimento maior/igual ao valor do título"},
    {"36", "36-Concessão de abatimento - já existe abatimento anterior"},
    {"38", "38-Prazo para protesto/negativação inválido"},
    {"39", "39-Pedido de protesto/negativação não permitido para o título"},
    {"40", "40-Título com ordem/pedido de protesto/negativação emitido"},
    {"41", "41-Pedido de sustação/exclusão para título sem instrução de protesto/negativação"},
    {"42", "42-Código para baixa/devolução inválido"},
    {"45", "45-Nome do pagador não informado"},
    {"46", "46-Tipo/número de inscrição do pagador inválidos"},
    {"47", "47-Endereço do pagador não informado"},
    {"48", "48-CEP inválido"},
    {"50", "50-CEP referente a um banco correspondente"},
    {"53", "53-Tipo de inscrição do pagador/avalista inválido"},
    {"60", "60-Movimento para título não cadastrado"},
    {"85", "85-Título com pagamento vinculado"},
    {"86", "86-Seu número inválido"},
    {"94", "94-Título Penhorado – Instrução Não Liberada pela Agência"},
};

// Here a code names what the bank charged for, not an error. The list runs past 99, up to 110, and
// a three-digit key stays whole because padding to two digits adds nothing to "100". The numbering
// has holes, for instance 07, 09 to 11, 108 and 109, and those codes get the generic text.
constexpr Motivo kDebitoTarifas[] = {
    {"02", "02-Tarifa de permanência título cadastrado"},
    {"03", "03-Tarifa de sustação/exclusão de negativação"},
    {"04", "04-Tarifa de protesto/inclusão de negativação"},
    {"05", "05-Tarifa de outras instruções"},
    {"06", "06-Tarifa de outras ocorrências"},
    {"08", "08-Custas de protesto"},
    {"12", "12-Tarifa de registro"},
    {"13", "13-Tarifa título pago no Bradesco"},
    {"14", "14-Tarifa título pago compensação"},
    {"15", "15-Tarifa título baixado não pago"},
    {"16", "16-Tarifa alteração de vencimento"},
    {"17", "17-Tarifa concessão abatimento"},
    {"18", "18-Tarifa cancelamento de abatimento"},
    {"19", "19-Tarifa concessão desconto"},
    {"20", "20-Tarifa cancelamento desconto"},
    {"21", "21-Tarifa título pago na rede de atendimento"},
    {"22", "22-Tarifa título pago internet"},
    {"23", "23-Tarifa título pago terminal gerencial de serviços"},
    {"24", "24-Tarifa título pago pagamento de contas"},
    {"25", "25-Tarifa título pago fone fácil"},
    {"26", "26-Tarifa título débito postagem"},
    {"27", "27-Tarifa impressão de títulos pendentes"},
    {"28", "28-Tarifa título pago BDN"},
    {"29", "29-Tarifa título pago terminal multifunção"},
    {"30", "30-Impressão de títulos baixados"},
    {"31", "31-Impressão de títulos pagos"},
    {"32", "32-Tarifa título pago pagamento a fornecedores"},
    {"33", "33-Tarifa reg/pgto – guichê caixa"},
    {"34", "34-Tarifa título pago retaguarda"},
    {"35", "35-Tarifa título pago subcentro"},
    {"36", "36-Tarifa título pago cartão de crédito"},
    {"37", "37-Tarifa título pago compensação eletrônica"},
    {"38", "38-Tarifa título baixado pago em cartório"},
    {"39", "39-Tarifa título baixado acerto do banco"},
    {"40", "40-Baixa de registro em duplicidade"},
    {"41", "41-Tarifa título baixado decurso de prazo"},
    {"42", "42-Tarifa título baixado judicialmente"},
    {"43", "43-Tarifa título baixado via remessa"},
    {"44", "44-Tarifa título baixado rastreamento"},
    {"45", "45-Tarifa título baixado conforme pedido"},
    {"46", "46-Tarifa título baixado protestado"},
    {"47", "47-Tarifa título baixado para devolução"},
    {"48", "48-Tarifa título baixado franco de pagamento"},
    {"49", "49-Tarifa título baixado sustado judicialmente"},
    {"50", "50-Tarifa título baixado sustado judicialmente sem custas"},
    {"51", "51-Tarifa título transferido para desconto"},
    {"52", "52-Cobrado baixa manual"},
    {"53", "53-Baixa por acerto do cliente"},
    {"54", "54-Tarifa baixa por contabilidade"},
    {"55", "55-Tarifa tentativa de débito automático"},
    {"56", "56-Tarifa crédito on-line"},
    {"57", "57-Tarifa registro/pagamento Bradesco Expresso"},
    {"58", "58-Tarifa emissão de papeleta"},
    {"59", "59-Tarifa fornecimento de papeleta semipreenchida"},
    {"60", "60-Acondicionador de papeletas"},
    {"61", "61-Acondicionador de papeletas personalizado"},
    {"62", "62-Papeleta formulário branco"},
    {"63", "63-Formulário A4 serrilhado"},
    {"64", "64-Fornecimento de software de transmissão"},
    {"65", "65-Fornecimento de software de consulta"},
    {"66", "66-Fornecimento de microcomputador completo"},
    {"67", "67-Fornecimento de modem"},
    {"68", "68-Fornecimento de máquina ótica"},
    {"69", "69-Fornecimento de impressora"},
    {"70", "70-Reativação de título"},
    {"71", "71-Alteração de produto negociado"},
    {"72", "72-Tarifa emissão de contra recibo"},
    {"73", "73-Tarifa emissão de segunda via de papeleta"},
    {"74", "74-Tarifa regravação de arquivo retorno"},
    {"75", "75-Arquivo retorno/emissão pedida pelo cliente"},
    {"76", "76-Tarifa extrato de posição de títulos"},
    {"77", "77-Tarifa alteração de dados do pagador"},
    {"78", "78-Tarifa alteração de seu número"},
    {"79", "79-Tarifa alteração de outros dados"},
    {"80", "80-Tarifa envio de aviso ao pagador"},
    {"81", "81-Tarifa envio de e-mail ao pagador"},
    {"82", "82-Tarifa envio de SMS ao pagador"},
    {"83", "83-Tarifa rateio de crédito"},
    {"84", "84-Tarifa consulta de títulos"},
    {"85", "85-Tarifa título pago com cheque"},
    {"86", "86-Tarifa título pago em correspondente"},
    {"87", "87-Tarifa título pago em casa lotérica"},
    {"88", "88-Tarifa título pago em terminal de autoatendimento"},
    {"89", "89-Tarifa título pago via celular"},
    {"90", "90-Tarifa título pago via arquivo"},
    {"91", "91-Tarifa título DDA"},
    {"92", "92-Tarifa aceite do pagador DDA"},
    {"93", "93-Tarifa recusa do pagador DDA"},
    {"94", "94-Tarifa protesto para fins falimentares"},
    {"95", "95-Tarifa cancelamento de protesto"},
    {"96", "96-Tarifa negativação sem protesto"},
    {"97", "97-Tarifa exclusão de negativação sem protesto"},
    {"98", "98-Tarifa prazo limite de recebimento"},
    {"99", "99-Tarifa dispensa de prazo limite de recebimento"},
    {"100", "100-Tarifa registro de título com QR Code PIX"},
    {"101", "101-Tarifa liquidação de título via PIX"},
    {"102", "102-Tarifa alteração de título com QR Code PIX"},
    {"103", "103-Tarifa baixa de título com QR Code PIX"},
    {"104", "104-Tarifa reemissão de QR Code PIX"},
    {"105", "105-Tarifa consulta de QR Code PIX"},
    {"106", "106-Tarifa título pago via PIX em outra instituição"},
    {"107", "107-Tarifa devolução de pagamento via PIX"},
    {"110", "110-Tarifa mensal de manutenção da cobrança"},
};

// The text tells whether the title stays open: 81 and 84 mean written off, 82 and 83 mean still
// pending. The outcome does not follow the order of the numbers, so it cannot be worked out from a
// range of codes.
constexpr Motivo kDesagendamento[] = {
    {"81", "81-Tentativas esgotadas, baixado"},
    {"82", "82-Tentativas esgotadas, pendente"},
    {"83", "83-Cancelado pelo pagador e mantido pendente, conforme negociação"},
    {"84", "84-Cancelado pelo pagador e baixado, conforme negociação"},
};

// A table of one entry, in the same form as the rest so that kGrupos can refer to it. Without it,
// code 48 under this occurrence would come back as "48 - Outros Motivos".
constexpr Motivo kCepIrregular[] = {
    {"48", "48-CEP invalido"},
};

// For an ordinary payment, 00 and 15 say how it was made, in cash or by cheque. 42 is of another
// kind: it reports that the split of the credit was not carried out.
constexpr Motivo kLiquidado[] = {
    {"00", "00-Titulo pago com dinheiro"},
    {"15", "15-Titulo pago com cheque"},
    {"42", "42-Rateio nao efetuado"},
};

// Serves two occurrences in kGrupos, payment at a notary's office and payment after write-off or
// without registration, so a change here shows in both. Unlike kLiquidado it has no 42, which
// gives "42 - Outros Motivos" for them.
constexpr Motivo kLiquidadoCartorio[] = {
    {"00", "00-Pago com dinheiro"},
    {"15", "15-Pago com cheque"},
};

// The two codes are opposite answers from the payer, one disputing the invoice and one accepting
// it, so the occurrence alone does not tell which of them came.
constexpr Motivo kOcorrenciasDoSacado[] = {
    {"78", "78-Pagador alega que faturamento e indevido"},
    {"116", "116-Pagador aceita/reconhece o faturamento"},
};

// A confirmed registration can still carry a reason that reads like an error, so a reason from
// this table is no proof that the title was refused; the occurrence decides that. Codes 67 to 73
// and 75 concern automatic debit, P1 to P8 concern PIX. P8 is worded differently in
// kQrCodeAlterado, and the occurrence settles which text is returned.
constexpr Motivo kRegistroConfirmado[] = {
    {"00", "00-Ocorrência aceita"},
    {"01", "01-Código do Banco inválido"},
    {"04", "04-Código do movimento não permitido para a carteira"},
    {"15", "15-Características da cobrança incompatíveis"},
    {"17", "17-Data de vencimento anterior à data de emissão"},
    {"21", "21-Espécie do título inválida"},
    {"24", "24-Data da emissão inválida"},
    {"38", "38-Prazo para protesto/negativação inválido"},
    {"39", "39-Pedido para protesto/negativação não permitido para o título"},
    {"43", "43-Prazo para baixa e devolução inválido"},
    {"45", "45-Nome do pagador inválido"},
    {"46", "46-Tipo/número de inscrição do pagador inválidos"},
    {"47", "47-Endereço do pagador não informado"},
    {"48", "48-CEP inválido"},
    {"50", "50-CEP referente a banco correspondente"},
    {"53", "53-Número de inscrição do pagador/avalista inválido"},
    {"54", "54-Pagador/avalista não informado"},
    {"67", "67-Débito automático agendado"},
    {"68", "68-Débito não agendado - erro nos dados da remessa"},
    {"69", "69-Débito não agendado - pagador não consta do cadastro de autorizante"},
    {"70", "70-Débito não agendado - beneficiário não autorizado pelo pagador"},
    {"71", "71-Débito não agendado - beneficiário não participa da modalidade débito automático"},
    {"72", "72-Débito não agendado - código de moeda diferente de real"},
    {"73", "73-Débito não agendado - data de vencimento inválida"},
    {"75", "75-Débito não agendado - tipo do número de inscrição do pagador debitado inválido"},
    {"76", "76-Pagador Eletrônico DDA (NOVO)- Esse motivo somente será disponibilizado no arquivo retorno para as empresas cadastradas nessa condição"},
    {"86", "86-Seu número do documento inválido"},
    {"89", "89-E-mail do pagador não enviado - título com débito automático"},
    {"90", "90-E-mail do pagador não enviado - título de cobrança sem registro"},
    {"P1", "P1-Registrado com QR CODE PIX"},
    {"P2", "P2-Registrado sem QR CODE PIX"},
    {"P3", "P3-Chave Pix Inválida"},
    {"P4", "P4-Chave Pix sem Cadastro no DICT"},
    {"P5", "P5-Chave Pix não Compatível CNPJ/CPF ou Agência/Conta Informada"},
    {"P6", "P6-Identificador (TXID) em Duplicidade"},
    {"P7", "P7-Identificador (TXID) Inválido ou Não Encontrado"},
    {"P8", "P8-Alteração Não Permitida - QR CODE concluído, removido pelo PSP ou removido pelo usuário"},
};

// From 07 on the bank writes these without the code in front.
constexpr Motivo kRegistroRecusado[] = {
    {"02", "02-Código do registro detalhe inválido"},
    {"03", "03-Código da ocorrência inválida"},
    {"04", "04-Código de ocorrência não permitida para a carteira"},
    {"05", "05-Código de ocorrência não numérico"},
    {"07", "Agencia\\Conta\\Digito invalido"},
    {"08", "Nosso numero invalido"},
    {"09", "Nosso numero duplicado"},
    {"10", "Carteira invalida"},
    {"13", "Identificacao da emissao do bloqueto invalida"},
    {"16", "Data de vencimento invalida"},
    {"18", "Vencimento fora do prazo de operacao"},
    {"20", "Valor do titulo invalido"},
    {"21", "Especie do titulo invalida"},
    {"22", "Especie nao permitida para a carteira"},
    {"24", "Data de emissao invalida"},
    {"28", "Codigo do desconto invalido"},
    {"38", "Prazo para protesto/negativacao invalido"},
    {"44", "Agencia do beneficiario nao prevista"},
    {"45", "Nome do pagador nao informado"},
    {"46", "Tipo/numero de inscricao do pagador invalidos"},
    {"47", "Endereco do pagador nao informado"},
    {"48", "CEP invalido"},
    {"50", "CEP irregular - banco correspondente"},
    {"63", "Entrada para titulo ja cadastrado"},
    {"65", "Limite excedido"},
    {"66", "Numero de autorizacao inexistente"},
    {"68", "Debito nao agendado - erro nos dados da remessa"},
    {"69", "Debito nao agendado - pagador nao consta do cadastro de autorizante"},
    {"70", "Debito nao agendado - beneficiario nao autorizado pelo pagador"},
    {"71", "Debito nao agendado - beneficiario nao participa do debito automatico"},
    {"72", "Debito nao agendado - codigo de moeda diferente de real"},
    {"73", "Debito nao agendado - data de vencimento invalida"},
    {"74", "Debito nao agendado - conforme seu pedido, titulo nao registrado"},
    {"75", "Debito nao agendado - tipo de numero de inscricao do debitado invalido"},
};

// Ties one occurrence to its list of reasons. The span is a view that does not own the entries, so
// it may only refer to arrays that outlive it; the constexpr arrays above have static storage and
// meet that.
struct Grupo {
    TZUDaTipoOcorrencia tipo;
    // Built from an array, whose type carries its length, so adding an entry to a table needs no
    // count to be changed anywhere.
    std::span<const Motivo> motivos;
};

// The first level of the lookup. Each occurrence stands here once, and motivo looks no further
// than the first row that matches, so new reasons belong in the table already linked and not in a
// second row. An occurrence with no row gets the generic text for every code.
const Grupo kGrupos[] = {
    {O::toRetornoAbatimentoCancelado, kQrCodeAlterado},
    {O::toRetornoAbatimentoConcedido, kQrCodeAlterado},
    {O::toRetornoVencimentoAlterado, kQrCodeAlterado},
    {O::toRetornoAlteracaoOutrosDadosRejeitada, kOutrosDadosRejeitados},
    {O::toRetornoBaixadoInstAgencia, kBaixadoInstAgencia},
    {O::toRetornoBaixadoViaArquivo, kBaixadoViaArquivo},
    {O::toRetornoBaixaRejeitada, kBaixaRejeitada},
    {O::toRetornoComandoRecusado, kComandoRecusado},
    {O::toRetornoDebitoTarifas, kDebitoTarifas},
    {O::toRetornoDesagendamentoDebitoAutomatico, kDesagendamento},
    {O::toRetornoEntradaRejeitaCEPIrregular, kCepIrregular},
    {O::toRetornoLiquidado, kLiquidado},
    {O::toRetornoLiquidadoAposBaixaOuNaoRegistro, kLiquidadoCartorio},
    {O::toRetornoLiquidadoEmCartorio, kLiquidadoCartorio},
    {O::toRetornoOcorrenciasDoSacado, kOcorrenciasDoSacado},
    {O::toRetornoRegistroConfirmado, kRegistroConfirmado},
    {O::toRetornoRegistroRecusado, kRegistroRecusado},
};

} // namespace

// Searches in two steps, first the group of the occurrence, then the code inside it; an unknown
// occurrence, an unknown code or an empty one ends in the generic text. For example, "15" with
// toRetornoLiquidado gives "15-Titulo pago com cheque", while with toRetornoOcorrenciasDoSacado it
// gives "15 - Outros Motivos".
QString motivo(TZUDaTipoOcorrencia tipo, const QString& codigo)
{
    // A number is looked up by its value (" 8", "08" and "008" alike); a letter code as written.
    bool numero = false;
    // The flag tells a real 0 from a failed conversion, since toInt returns 0 for both. Without it
    // "P8" would be taken for 0 and come out with the text of code 00.
    const int n = codigo.trimmed().toInt(&numero);
    // The conversion drops surplus zeros and rightJustified puts one back where needed: "008"
    // becomes 8 and then "08". The width is a minimum, so "116" is not cut. For letter codes only
    // outer spaces and case are evened out, so " p1" becomes "P1".
    const QString chave = numero ? QString::number(n).rightJustified(2, QLatin1Char('0')) : codigo.trimmed().toUpper();
    for (const Grupo& g : kGrupos) {
        // The type is compared before any code, so a code is never matched against the reasons of
        // another occurrence.
        if (g.tipo != tipo)
            continue;
        // A plain scan, in which the first of two equal codes would win. The codes are ASCII, so
        // QLatin1String can compare them without building a QString, while the texts hold accents
        // and need fromUtf8.
        for (const Motivo& m : g.motivos)
            if (chave == QLatin1String(m.codigo))
                return QString::fromUtf8(m.texto);
        // Reached when the group was found but the code is not in it. The remaining rows belong to
        // other occurrences, where the same number may mean something else, so no text is borrowed
        // from them.
        break;
    }
    // Uses codigo as it was passed and not the evened-out key, so the caller gets back its own
    // spelling: "008" without a match gives "008 - Outros Motivos".
    return codigo + QStringLiteral(" - Outros Motivos");
}

} // namespace kiv::finance::boleto::bradesco
