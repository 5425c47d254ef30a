// Older XML reader: scans the text for tags, without a document tree.
#pragma once

#include "fiscal/base/DFeEnums.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kiv::fiscal {

class TLeitor {
public:
    TLeitor();

    QString Arquivo;
    QString Grupo;
    bool FloatIsIntString = false;

    // File errors raise EZUDaException.
    bool CarregarArquivo(const QString& CaminhoArquivo);
    bool CarregarArquivo(QIODevice& stream);

    // Levels 1 to 10.
    QString rExtrai(int nivel, const QString& TagInicio, QString TagFim = QString(), int item = 1);
    QVariant rCampo(TZUDaTipoCampo Tipo, const QString& TAG, const QString& TAGparada = QString());
    QString rCampoCNPJCPF(const QString& TAGparada = QString());
    QVariant rAtributo(const QString& Atributo, const QString& Tag = QString());
    static int PosLast(const QString& SubStr, const QString& S);
    void GroupStore();
    void GroupRestore(bool ARemoveLast = true);

private:
    QStringList m_niveis;
    QStringList m_pilha;
};

// Decodes character references and the usual named entities; a text with CDATA only loses its markers.
QString DecodificarEntidadesXml(const QString& texto);

} // namespace kiv::fiscal
