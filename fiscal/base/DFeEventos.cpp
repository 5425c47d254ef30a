#include "fiscal/base/DFeEventos.h"

namespace kiv::fiscal {

namespace {

using E = TZUDaTipoEvento;

struct Descricao {
    E tipo;
    const char* desc;
    const char* exibicao;  // nullptr: the same text (the cancellation: the family's own)
};

// Texts written into descEvento and shown for each type, the same for every family.
const Descricao kDescricoes[] = {
    {E::teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {E::teCancelamento, "Cancelamento", nullptr},
    {E::teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {E::teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {E::teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {E::teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {E::teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {E::teEPEC, "EPEC", "EPEC"},
    {E::teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {E::teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {E::teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {E::teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {E::teEPECNFe, "EPEC", "EPEC"},
    {E::teRegistroCTe, "CT-e Autorizado para NF-e", nullptr},
    {E::teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", nullptr},
    {E::teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", nullptr},
    {E::teCTeCancelado, "CT-e Cancelado", nullptr},
    {E::teMDFeCancelado, "MDF-e Cancelado", nullptr},
    {E::teVistoriaSuframa, "Vistoria SUFRAMA", nullptr},
    {E::tePedProrrog1, "Pedido de Prorrogacao", nullptr},
    {E::tePedProrrog2, "Pedido de Prorrogacao", nullptr},
    {E::teCanPedProrrog1, "Cancelamento de Pedido de Prorrogacao", nullptr},
    {E::teCanPedProrrog2, "Cancelamento de Pedido de Prorrogacao", nullptr},
    {E::teEventoFiscoPP1, "Evento Fisco", nullptr},
    {E::teEventoFiscoPP2, "Evento Fisco", nullptr},
    {E::teEventoFiscoCPP1, "Evento Fisco", nullptr},
    {E::teEventoFiscoCPP2, "Evento Fisco", nullptr},
    {E::teRegistroPassagemNFe, "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e"},
    {E::teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr},
    {E::teCTeAutorizado, "CT-e Autorizado", nullptr},
    {E::teMDFeAutorizado, "MDF-e Autorizado", nullptr},
    {E::teMDFeAutorizado2, "MDF-e Autorizado", nullptr},
    {E::teMDFeCancelado2, "MDF-e Cancelado", nullptr},
    {E::teCancSubst, "Cancelamento por substituicao", nullptr},
    {E::teComprEntrega, "Comprovante de Entrega do CT-e", nullptr},
    {E::teComprEntregaNFe, "Comprovante de Entrega da NF-e", nullptr},
    {E::teCancComprEntregaNFe, "Cancelamento Comprovante de Entrega da NF-e", nullptr},
    {E::teAtorInteressadoNFe, "Ator interessado na NF-e", nullptr},
    {E::teInsucessoEntregaNFe, "Insucesso na Entrega da NF-e", nullptr},
    {E::teCancInsucessoEntregaNFe, "Cancelamento Insucesso na Entrega da NF-e", nullptr},
    {E::teConcFinanceira, "ECONF", nullptr},
    {E::teCancConcFinanceira, "Cancelamento Conciliação Financeira", nullptr},
    {E::teCancGenerico, "Cancelamento de Evento", "Evento de Cancelamento"},
    {E::tePagIntegLibCredPresAdq,
     "Informação de efetivo pagamento integral para liberar crédito presumido do adquirente", nullptr},
    {E::teImporALCZFM, "Importação em ALC/ZFM não convertida em isenção", nullptr},
    {E::tePerecPerdaRouboFurtoTranspContratFornec,
     "Perecimento, perda, roubo ou furto durante o transporte contratado pelo fornecedor", nullptr},
    {E::teFornecNaoRealizPagAntec, "Fornecimento não realizado com pagamento antecipado", nullptr},
    {E::teSolicApropCredPres, "Solicitação de Apropriação de crédito presumido", nullptr},
    {E::teDestItemConsPessoal, "Destinação de item para consumo pessoal", nullptr},
    {E::tePerecPerdaRouboFurtoTranspContratAqu,
     "Perecimento, perda, roubo ou furto durante o transporte contratado pelo adquirente", nullptr},
    {E::teAceiteDebitoApuracaoNotaCredito, "Aceite de débito na apuração por emissão de nota de crédito", nullptr},
    {E::teImobilizacaoItem, "Imobilização de Item", nullptr},
    {E::teSolicApropCredCombustivel, "Solicitação de Apropriação de Crédito de Combustível", nullptr},
    {E::teSolicApropCredBensServicos,
     "Solicitação de Apropriação de Crédito para bens e serviços que dependem de atividade do adquirente", nullptr},
    {E::teManifPedTransfCredIBSSucessao,
     "Manifestação sobre Pedido de Transferência de Crédito de IBS em Operação de Sucessão", nullptr},
    {E::teManifPedTransfCredCBSSucessao,
     "Manifestação sobre Pedido de Transferência de Crédito de CBS em Operação de Sucessão", nullptr},
    {E::teAtualizacaoDataPrevisaoEntrega, "Atualização da Data de Previsão de Entrega", "Não Definido"},
    {E::teInclusaoDFe, "Inclusao DF-e", "INCLUSAO DF-e"},
    {E::tePagamentoOperacao, "Pagamento Operacao MDF-e", nullptr},
    {E::teEncerramentoFisco, "Encerramento Fisco", "ENCERRAMENTO FISCO"},
    {E::teConfirmaServMDFe, "Confirmacao Servico Transporte", nullptr},
    {E::teAlteracaoPagtoServMDFe, "Alteracao Pagamento Servico MDFe", nullptr},
};

const Descricao* descricao(E tipo)
{
    for (const Descricao& d : kDescricoes)
        if (d.tipo == tipo)
            return &d;
    return nullptr;
}

} // namespace

QString DescEventoDFe(TZUDaTipoEvento tipo)
{
    const Descricao* d = descricao(tipo);
    return d ? QString::fromUtf8(d->desc) : QString();
}

QString DescricaoTipoEventoDFe(TZUDaTipoEvento tipo, const QString& cancelamento)
{
    if (tipo == E::teCancelamento)
        return cancelamento;
    const Descricao* d = descricao(tipo);
    if (!d)
        return QStringLiteral("Não Definido");
    return QString::fromUtf8(d->exibicao ? d->exibicao : d->desc);
}

} // namespace kiv::fiscal
