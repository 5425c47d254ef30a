// The ABRASF version 2 client of a vendor whose replies need cleaning: the call as the table of
// operations and the city's form say, the reply cleaned by the vendor's sequence (as parse steps);
// and the standard ABRASF call ("nfse:" operation elements, header and message escaped, the action
// the service namespace, "/" and the operation).
#pragma once

#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/webservice/LimpezaRetorno.h"

namespace kiv::fiscal::nfse {

template <class Transporte>
class TZUDaNFSeXWebserviceAbrasf2Limpo : public TZUDaNFSeXWebserviceAbrasf2<Transporte> {
public:
    template <class... A>
    TZUDaNFSeXWebserviceAbrasf2Limpo(const char* cliente, FormaChamada forma, std::span<const LinhaOperacaoWS> tabela,
                                     A&&... a)
        : TZUDaNFSeXWebserviceAbrasf2<Transporte>(std::move(forma), tabela, std::forward<A>(a)...),
          FPassos(SequenciaDoCliente(cliente).Passos())
    {
    }

protected:
    QString TratarXmlRetornado(const QString& aXML) override
    {
        return LimparRetorno(TZUDaNFSeXWebserviceAbrasf2<Transporte>::TratarXmlRetornado(aXML), FPassos);
    }

    std::span<const PassoLimpeza> FPassos;
};

// The standard call: "nfse" bound on the envelope to the service namespace of the municipality's
// table (the ABRASF one when it gives none).
[[nodiscard]] inline FormaChamada FormaAbrasfPadrao(IZUDaNFSeXProvider& p)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = NamespaceDoServico(p, QString::fromLatin1(kServicoAbrasf));
    f.acao = f.uri + QLatin1Char('/');
    return f;
}

// A client of the standard call for the ten operations, cleaning as `cliente` does.
class TZUDaNFSeXWebserviceAbrasfPadrao : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceAbrasfPadrao(const char* cliente, TZUDaNFSeX* o, TMetodo m, const QString& url,
                                     const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo(cliente, FormaAbrasfPadrao(*o->Provider()), kOperacoesAbrasf2, o, m, url,
                                           metodo)
    {
    }
};

// The client class `Classe` of the standard call, cleaning its replies as the table's `cliente` does.
#define KIV_NFSE_CLIENTE_PADRAO(Classe, cliente)                                                              \
    class Classe : public TZUDaNFSeXWebserviceAbrasfPadrao {                                                   \
    public:                                                                                                    \
        Classe(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)                            \
            : TZUDaNFSeXWebserviceAbrasfPadrao(cliente, o, m, url, metodo)                                     \
        {                                                                                                      \
        }                                                                                                      \
    };

} // namespace kiv::fiscal::nfse
