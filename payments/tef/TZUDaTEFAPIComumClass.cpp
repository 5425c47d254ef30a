#include "payments/tef/TZUDaTEFAPIComumClass.h"

#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPIComum.h"

namespace kiv::payments::tef {

TZUDaTEFAPIComumClass::TZUDaTEFAPIComumClass(TZUDaTEFAPIComum* owner)
    : m_owner(owner), m_respClass([] { return std::make_unique<TZUDaTEFResp>(); })
{
    if (!owner)
        throw EZUDaTEFAPIErro(
            QStringLiteral("O componente TZUDaTEFAPIComumClass, deve ser filho de TZUDaTEFAPIComum"));
}

void TZUDaTEFAPIComumClass::InterpretarRespostaAPI()
{
    TZUDaTEFResp& r = m_owner->UltimaRespostaTEF();
    r.Clear();
    r.TextoEspecialOperador = QStringLiteral("%1.InterpretarDadosDaTransacao não implementado.").arg(m_owner->NomeClasse());
    r.Sucesso = false;
}

void TZUDaTEFAPIComumClass::GravarCabecalhoResposta()
{
    TZUDaTEFResp& r = m_owner->UltimaRespostaTEF();
    QString header = QStringLiteral("ADM");
    if (m_operacao == TZUDaTEFAPIMetodo::tefmtdPagamento)
        header = QStringLiteral("CRT");
    else if (m_operacao == TZUDaTEFAPIMetodo::tefmtdCancelamento)
        header = QStringLiteral("CNC");
    r.setHeader(header);
    r.Conteudo().GravaInformacao(899, 100, header);
    // The sale the charge belongs to travels in the stored file, so that a restart can ask
    // whether that sale was recorded.
    if (r.Conteudo().AchaLinha(899, 102) < 0) {
        const QString id = m_owner->RespostasTEF().IdentificadorTransacao();
        r.Conteudo().GravaInformacao(899, 102, id);
        if (r.DocumentoVinculado.isEmpty())
            r.DocumentoVinculado = id;
    }
    if (!r.ArqBackup().isEmpty()) {
        r.ProtegerDadosCartao();
        r.Conteudo().GravarArquivo(r.ArqBackup(), true);
    }
}

void TZUDaTEFAPIComumClass::ConcluirOperacao()
{
    // A payment's answer is journaled before it is read (TZUDaTEFAPIComum::AbrirDiarioLeitura).
    const bool pagamento = m_operacao == TZUDaTEFAPIMetodo::tefmtdPagamento;
    if (pagamento)
        m_owner->AbrirDiarioLeitura();
    TZUDaTEFResp& r = m_owner->UltimaRespostaTEF();
    try {
        InterpretarRespostaAPI();
    } catch (const EZUDaTEFErro& e) {
        if (pagamento)
            m_owner->GuardarNoDiarioLeitura(r.Conteudo(), e.mensagem());
        throw;
    } catch (const std::exception& e) {
        if (pagamento)
            m_owner->GuardarNoDiarioLeitura(r.Conteudo(), QString::fromUtf8(e.what()));
        throw;
    }
    GravarCabecalhoResposta();
    // A reply refused on reading (a count past its bound, a field of the wrong kind), or an approval
    // of a negative amount, is no approval: the sale does not take it, and the journal keeps it for
    // the next start to settle.
    const bool valorNegativo = pagamento && r.Sucesso && r.ValorTotal < Decimal();
    if (!r.RecusaResposta.isEmpty() || valorNegativo) {
        const QString motivo = r.RecusaResposta.isEmpty() ? QStringLiteral("A aprovação do TEF veio com valor negativo")
                                                          : r.RecusaResposta;
        r.Sucesso = false;
        r.TextoEspecialOperador = motivo + QStringLiteral(". O pagamento não foi aceito; a transação será resolvida ao reiniciar.");
        if (pagamento)
            m_owner->GuardarNoDiarioLeitura(r.Conteudo(), motivo);
    } else {
        if (r.Sucesso) {
            TZUDaTEFAPIRespostas& lista = m_owner->RespostasTEF();
            const int antes = lista.Count();
            lista.AdicionarRespostaTEF(r);
            if (lista.Count() > antes && m_owner->ConfirmarTransacaoAutomaticamente && r.Confirmar)
                m_owner->FinalizarTransacao(TZUDaTEFStatusTransacao::tefstsSucessoAutomatico);
        }
        if (pagamento)
            m_owner->FecharDiarioLeitura();
    }
    if (m_owner->QuandoFinalizarOperacao) {
        m_owner->GravarLog(QStringLiteral("  QuandoFinalizarOperacao"));
        m_owner->QuandoFinalizarOperacao(r);
    }
}

void TZUDaTEFAPIComumClass::Inicializar()
{
    Autenticar();
    m_inicializado = true;
}

bool TZUDaTEFAPIComumClass::EfetuarPagamento(const Decimal&, TZUDaTEFModalidadePagamento, const TZUDaTEFTiposCartao&,
                                             TZUDaTEFModalidadeFinanciamento, quint8, const QDateTime&,
                                             const QString&)
{
    return false;
}

bool TZUDaTEFAPIComumClass::EfetuarAdministrativa(TZUDaTEFOperacao)
{
    return false;
}

bool TZUDaTEFAPIComumClass::EfetuarAdministrativa(const QString&)
{
    return false;
}

bool TZUDaTEFAPIComumClass::CancelarTransacao(const QString&, const QString&, const QDateTime&, const Decimal&,
                                              const QString&, const QString&)
{
    return false;
}

void TZUDaTEFAPIComumClass::FinalizarTransacao(const QString&, const QString&, const QString&, TZUDaTEFStatusTransacao)
{
    MetodoNaoImplementado(QStringLiteral("FecharOperacao"));
}

void TZUDaTEFAPIComumClass::ResolverTransacaoPendente(TZUDaTEFStatusTransacao)
{
    MetodoNaoImplementado(QStringLiteral("ResolverOperacaoPendente"));
}

void TZUDaTEFAPIComumClass::AbortarTransacaoEmAndamento()
{
    MetodoNaoImplementado(QStringLiteral("AbortarTransacaoEmAndamento"));
}

void TZUDaTEFAPIComumClass::MetodoNaoImplementado(const QString& nome)
{
    m_owner->DoException(QStringLiteral("Método: %1 \r\nnão implementado para o TEF: %2").arg(nome, NomeClasse()));
}

void TZUDaTEFAPIComumClass::VerificarIdentificadorVenda()
{
    if (m_owner->RespostasTEF().IdentificadorTransacao().trimmed().isEmpty())
        m_owner->DoException(QStringLiteral("IdentificadorVenda não pode ser vazio"));
}

} // namespace kiv::payments::tef
