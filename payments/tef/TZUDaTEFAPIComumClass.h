// The base of every TEF client: what a vendor's client overrides, and the end of an operation
// (reading the answer, storing it and confirming it when asked to).
#pragma once

#include "payments/tef/TZUDaTEFAPIRespostas.h"
#include "payments/tef/TZUDaTEFResp.h"
#include "payments/tef/ZUDaTEFEnums.h"

#include <QDateTime>
#include <QSet>
#include <QString>

namespace kiv::payments::tef {

// Keeps the state a payment client carries between calls: its owner, whether it is initialised,
// which operation is running and the factory that builds its responses. PrepararOperacao marks an
// operation as running and EncerrarOperacao sets the mark back to none. No member is pure virtual,
// so a vendor's client overrides just the steps its terminal needs and inherits the rest, some of
// which do nothing or only move a flag.
class TZUDaTEFAPIComum;

enum class TZUDaTEFAPIMetodo { tefmtdNenhuma, tefmtdPagamento, tefmtdCancelamento, tefmtdAdministrativa };

using TZUDaTEFTiposCartao = QSet<TZUDaTEFTipoCartao>;

// The state is private, so derived clients change it through the protected setters and the two
// operation methods.
class TZUDaTEFAPIComumClass {
public:
    // Raises EZUDaTEFAPIErro without an owning component.
    explicit TZUDaTEFAPIComumClass(TZUDaTEFAPIComum* owner);
    virtual ~TZUDaTEFAPIComumClass() = default;
    // A copy would be a second client with its own flags but the same owner, so copying is
    // disabled.
    TZUDaTEFAPIComumClass(const TZUDaTEFAPIComumClass&) = delete;
    TZUDaTEFAPIComumClass& operator=(const TZUDaTEFAPIComumClass&) = delete;

    [[nodiscard]] bool Inicializado() const { return m_inicializado; }
    [[nodiscard]] TZUDaTEFAPIMetodo OperacaoEmAndamento() const { return m_operacao; }
    [[nodiscard]] const TZUDaTEFRespClass& TEFRespClass() const { return m_respClass; }
    QString PathDLL;
    // The client's class name, as messages show it.
    [[nodiscard]] virtual QString NomeClasse() const { return QStringLiteral("TZUDaTEFAPIComumClass"); }

    // Only this method and EncerrarOperacao write m_operacao. An override that does not call the
    // base leaves OperacaoEmAndamento() at its old value.
    virtual void PrepararOperacao(TZUDaTEFAPIMetodo metodo) { m_operacao = metodo; }
    virtual void EncerrarOperacao() { m_operacao = TZUDaTEFAPIMetodo::tefmtdNenhuma; }
    virtual void InterpretarRespostaAPI();
    // The load clears the list before reading the folder, so responses held only in memory are
    // lost.
    virtual void CarregarPendentes(TZUDaTEFAPIRespostas& respostas) { respostas.CarregarRespostasDoDiretorioTrabalho(); }
    virtual void ConcluirOperacao();
    virtual void Inicializar();
    // Lowers the flag and releases nothing; a client that holds resources must free them in its
    // override.
    virtual void DesInicializar() { m_inicializado = false; }
    virtual void Autenticar() {}
    virtual bool EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                                  const TZUDaTEFTiposCartao& cartoesAceitos,
                                  TZUDaTEFModalidadeFinanciamento financiamento, quint8 parcelas,
                                  const QDateTime& dataPreDatado, const QString& dadosAdicionais);
    virtual bool EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm);
    virtual bool EfetuarAdministrativa(const QString& codOperacaoAdm);
    virtual bool CancelarTransacao(const QString& nsu, const QString& codigoAutorizacaoTransacao,
                                   const QDateTime& dataHoraTransacao, const Decimal& valor,
                                   const QString& codigoFinalizacao, const QString& rede);
    virtual void FinalizarTransacao(const QString& rede, const QString& nsu, const QString& codigoFinalizacao,
                                    TZUDaTEFStatusTransacao status);
    virtual void ResolverTransacaoPendente(TZUDaTEFStatusTransacao status);
    virtual void AbortarTransacaoEmAndamento();
    virtual void FinalizarVenda() {}

protected:
    void MetodoNaoImplementado(const QString& nome);
    void VerificarIdentificadorVenda();
    void GravarCabecalhoResposta();
    void setTEFRespClass(TZUDaTEFRespClass c) { m_respClass = std::move(c); }
    void setInicializado(bool v) { m_inicializado = v; }
    [[nodiscard]] TZUDaTEFAPIComum& owner() const { return *m_owner; }

private:
    // Not owned: the defaulted destructor leaves it alone, so the owner must outlive the client.
    // owner() dereferences it unchecked, relying on the constructor's refusal of a missing owner.
    TZUDaTEFAPIComum* m_owner;
    bool m_inicializado = false;
    TZUDaTEFAPIMetodo m_operacao = TZUDaTEFAPIMetodo::tefmtdNenhuma;
    TZUDaTEFRespClass m_respClass;
};

} // namespace kiv::payments::tef
