#pragma once

#include "core/ui/MainWindowRoles.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A printer for tests: its facts are whatever the test sets (an A4 sheet
// with 10 pt margins at 15 twips per device pixel to begin with); the set-up
// dialog runs setup, which may change the facts; every sheet printed is
// painted onto a white image of the upright printable area and kept. A
// printer for one job (ForOneJob) has facts of its own, answers as this
// one is set to answer when it is asked, and keeps what it is asked and
// prints here; KeepSetUpOf takes its facts.
class FakePrinter : public modMain::ProgramPrinter {
public:
    FakePrinter() {
        facts.PaperWidth = 595 * 20;
        facts.PaperHeight = 842 * 20;
        facts.PrintableWidth = 575 * 20;
        facts.PrintableHeight = 822 * 20;
        facts.DeviceName = "Fake printer";
    }

    modMain::PrinterFacts Facts() const override { return facts; }

    bool ChooseOutput(QWidget*) override {
        ++records_->outputsChosen;
        return records_->outputChosen;
    }

    bool ShowPrinter(const std::string& title, QWidget*) override {
        records_->setupTitles.push_back(title);
        return records_->setup ? records_->setup(facts) : false;
    }

    platform::Outcome<> PrintSheet(const std::function<void(QPainter&)>& draw) override {
        ++records_->jobs;
        if (!records_->failure.empty())
            return platform::Outcome<>::Failed(records_->failure);
        const bool landscape = facts.Orientation == 2;
        const double width = landscape ? facts.PrintableHeight : facts.PrintableWidth;
        const double height = landscape ? facts.PrintableWidth : facts.PrintableHeight;
        QImage sheet(static_cast<int>(std::lround(width / facts.TwipsPerPixelX)),
                     static_cast<int>(std::lround(height / facts.TwipsPerPixelY)), QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        draw(painter);
        painter.end();
        records_->sheets.push_back(std::move(sheet));
        return platform::Outcome<>::Done();
    }

    // Every sheet of a job is painted onto an image of the printable area in
    // the set-up's orientation; a job ended early by its ready keeps the
    // sheets before.
    platform::Outcome<> PrintJob(int count, const std::function<platform::Outcome<>(int sheet)>& ready,
                                 const std::function<void(int sheet, QPainter&)>& paint) override {
        ++records_->jobs;
        if (!records_->failure.empty())
            return platform::Outcome<>::Failed(records_->failure);
        // A ready or paint that throws aborts the document: none of its
        // sheets is kept.
        const size_t before = records_->sheets.size();
        try {
            for (int sheet = 0; sheet < count; ++sheet) {
                if (platform::Outcome<> readied = ready(sheet); !readied)
                    return readied;
                QImage image(static_cast<int>(std::lround(facts.PrintableWidth / facts.TwipsPerPixelX)),
                             static_cast<int>(std::lround(facts.PrintableHeight / facts.TwipsPerPixelY)),
                             QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                paint(sheet, painter);
                painter.end();
                records_->sheets.push_back(std::move(image));
            }
        } catch (...) {
            records_->sheets.resize(before);
            throw;
        }
        return platform::Outcome<>::Done();
    }

    std::unique_ptr<modMain::ProgramPrinter> ForOneJob() const override {
        auto own = std::make_unique<FakePrinter>();
        own->facts = facts;
        own->records_ = records_;
        return own;
    }

    void KeepSetUpOf(const modMain::ProgramPrinter& oneJob) override {
        if (const auto* own = dynamic_cast<const FakePrinter*>(&oneJob))
            facts = own->facts;
    }

    modMain::PrinterFacts facts;
    // Answers the set-up dialog: true confirms (after changing the facts as
    // the user's choice would); unset cancels.
    std::function<bool(modMain::PrinterFacts&)> setup;
    std::vector<std::string> setupTitles;
    // Not empty: every job fails with this reason and prints nothing.
    std::string failure;
    int jobs = 0;
    // ChooseOutput's answer, and how often it was asked.
    bool outputChosen = true;
    int outputsChosen = 0;
    std::vector<QImage> sheets;

private:
    // Where set-ups, jobs and sheets are kept: this printer, or the one a
    // printer for one job was made from.
    FakePrinter* records_ = this;
};
